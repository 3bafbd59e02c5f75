#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_program.h"

// The frame and each camera's scene pass: viewport and clear, opaque batches, the sky where
// nothing covers it, then blended blob shadows, transparent items and particles.
namespace engine::render::gl {

void GlRenderer::render(Scene& scene) {
    ++frame_;
    stats_ = {};
    const Display& display = engine_.display();
    const int winW = std::max(display.nativeWidth(), 1), winH = std::max(display.nativeHeight(), 1);
    if (!ok_) {
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.glViewport(0, 0, winW, winH);
        gl_.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl_.glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The quality level's render scale shrinks the 3-D view further below Display's size;
    // the interface keeps the window's.
    const float scale = engine_.quality().effectiveRenderScale();
    const int rw = std::max(static_cast<int>(std::lround(display.width() * scale)), 1);
    const int rh = std::max(static_cast<int>(std::lround(display.height() * scale)), 1);
    // At the window's own size the 3D view draws straight into it and saves a copy.
    const bool direct = rw == winW && rh == winH;
    if (!direct) ensureTarget(rw, rh);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : fbo_);
    gl_.glViewport(0, 0, rw, rh);
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    list_.build(scene, Vec2(static_cast<float>(rw), static_cast<float>(rh)));
    for (cameraIndex_ = 0; cameraIndex_ < list_.cameraCount(); ++cameraIndex_)
        drawCamera(list_.cameras()[static_cast<std::size_t>(cameraIndex_)], rw, rh);
    stats_.scene = list_.stats();

    if (!direct) {
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl_.glBlitFramebuffer(0, 0, rw, rh, 0, 0, winW, winH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl_.glViewport(0, 0, winW, winH);
    drawUi(scene, winW, winH);
    if (frame_ % 300 == 0) evictUnused();
}

void GlRenderer::drawCamera(const CameraFrame& f, int tw, int th) {
    if (!beginViewport(*f.camera, tw, th)) return;
    clearViewport(*f.camera);
    PassState pass;
    uploadInstances(f);
    drawOpaque(f, pass);
    if (f.camera->clearMode == ClearMode::Sky) {
        drawSky(f, f.camera->sky && f.camera->sky->shader() == "sky" ? *f.camera->sky : *defaultSky_);
        pass.program = nullptr;
        pass.culling = true;
    }
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.glDepthMask(GL_FALSE);
    // Blob shadows lie on the ground just under the transparent things.
    drawShadows(f, pass);
    drawTransparent(f, pass);
    drawParticles(f);
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_SCISSOR_TEST);
}

bool GlRenderer::beginViewport(const Camera& cam, int tw, int th) {
    const ViewportRect& r = cam.viewport;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.w, 0.0f, 1.0f), y1 = std::clamp(r.y + r.h, 0.0f, 1.0f);
    const int px = static_cast<int>(std::lround(x0 * static_cast<float>(tw)));
    const int pw = static_cast<int>(std::lround(x1 * static_cast<float>(tw))) - px;
    // GL's origin is at the bottom left, the viewport rectangle's at the top left.
    const int py = static_cast<int>(std::lround((1.0f - y1) * static_cast<float>(th)));
    const int ph = static_cast<int>(std::lround((1.0f - y0) * static_cast<float>(th))) - py;
    if (pw <= 0 || ph <= 0) return false;
    gl_.glViewport(px, py, pw, ph);
    gl_.glScissor(px, py, pw, ph);
    gl_.glEnable(GL_SCISSOR_TEST);
    return true;
}

void GlRenderer::clearViewport(const Camera& cam) {
    switch (cam.clearMode) {
        case ClearMode::SolidColor:
            gl_.glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, 1.0f);
            gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Sky:
            // The sky is drawn after the opaque geometry, only where nothing covers it.
            gl_.glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly:
            gl_.glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glCullFace(GL_BACK);
}

void GlRenderer::uploadInstances(const CameraFrame& f) {
    // The transparent items' matrices follow the opaque ones in the same buffer.
    const std::size_t opaqueCount = f.instances.size();
    const std::size_t total = opaqueCount + f.transparent.size();
    if (total == 0) return;
    gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * instanceStride), nullptr,
                     GL_STREAM_DRAW);
    if (opaqueCount)
        gl_.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(opaqueCount * instanceStride),
                            f.instances.data());
    for (std::size_t i = 0; i < f.transparent.size(); ++i)
        gl_.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((opaqueCount + i) * instanceStride),
                            instanceStride, &f.transparent[i].model[0][0]);
}

void GlRenderer::drawItem(const CameraFrame& f, PassState& pass, const Mesh& mesh, const Material& mat,
                          std::size_t first, std::size_t count, const Batch* merge) {
    Program& p = programFor(mat.shader());
    if (&p != pass.program) {
        gl_.glUseProgram(p.id);
        applyFrameUniforms(p, f);
        pass.program = &p;
        pass.material = nullptr;
    }
    if (&mat != pass.material || mat.version() != pass.materialVersion) {
        applyMaterial(p, mat);
        pass.material = &mat;
        pass.materialVersion = mat.version();
    }
    const bool wantCull = !mat.doubleSided && &p != dissolve_.get();
    if (wantCull != pass.culling) {
        if (wantCull)
            gl_.glEnable(GL_CULL_FACE);
        else
            gl_.glDisable(GL_CULL_FACE);
        pass.culling = wantCull;
    }
    if (merge) {
        MergedBatch& m = mergedBatch(cameraIndex_, *merge, &f.instances[first]);
        gl_.glBindVertexArray(m.vao);
        gl_.glVertexAttrib4f(3, 1.0f, 0.0f, 0.0f, 0.0f);
        gl_.glVertexAttrib4f(4, 0.0f, 1.0f, 0.0f, 0.0f);
        gl_.glVertexAttrib4f(5, 0.0f, 0.0f, 1.0f, 0.0f);
        gl_.glVertexAttrib4f(6, 0.0f, 0.0f, 0.0f, 1.0f);
        gl_.glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        GpuMesh& g = gpuMesh(mesh);
        gl_.glBindVertexArray(g.vao);
        bindInstanceAttributes(first * instanceStride);
        gl_.glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
    }
    ++stats_.drawCalls;
}

void GlRenderer::drawOpaque(const CameraFrame& f, PassState& pass) {
    for (const Batch& b : f.batches)
        drawItem(f, pass, *b.mesh, *b.material, b.first, b.count, b.merge ? &b : nullptr);
}

void GlRenderer::drawShadows(const CameraFrame& f, PassState& pass) {
    if (f.shadows.empty()) return;
    gl_.glUseProgram(shadow_->id);
    gl_.glUniformMatrix4fv(shadow_->loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.shadowData.size() * sizeof(float)),
                     f.shadowData.data(), GL_STREAM_DRAW);
    gl_.glBindVertexArray(shadowVao_);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glEnable(GL_POLYGON_OFFSET_FILL);
    gl_.glPolygonOffset(-1.0f, -2.0f);
    gl_.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
    ++stats_.drawCalls;
    gl_.glDisable(GL_POLYGON_OFFSET_FILL);
    pass.culling = false;
    pass.program = nullptr;
}

void GlRenderer::drawTransparent(const CameraFrame& f, PassState& pass) {
    const std::size_t opaqueCount = f.instances.size();
    for (std::size_t i = 0; i < f.transparent.size(); ++i)
        drawItem(f, pass, *f.transparent[i].mesh, *f.transparent[i].material, opaqueCount + i, 1, nullptr);
}

void GlRenderer::drawParticles(const CameraFrame& f) {
    if (f.particles.empty()) return;
    gl_.glUseProgram(particle_->id);
    gl_.glUniformMatrix4fv(particle_->loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    const Vec3 right = Vec3(f.view.cameraToWorld[0]), up = Vec3(f.view.cameraToWorld[1]);
    gl_.glUniform3f(particle_->loc[uCameraRight], right.x, right.y, right.z);
    gl_.glUniform3f(particle_->loc[uCameraUp], up.x, up.y, up.z);
    gl_.glBindVertexArray(particleVao_);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glActiveTexture(GL_TEXTURE0);
    // Every system's particles in one upload; each system then draws its run of it.
    gl_.glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.particleData.size() * sizeof(float)),
                     f.particleData.data(), GL_STREAM_DRAW);
    for (const ParticleBatch& b : f.particles) {
        const Material& mat = b.system->material ? *b.system->material : *defaultParticle_;
        TexturePtr tex = mat.getTexture("_MainTex");
        if (!tex) tex = texture("SoftCircle");
        gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*tex));
        const auto offset = static_cast<std::uintptr_t>(b.first) * particleStride;
        gl_.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, particleStride, reinterpret_cast<void*>(offset));
        gl_.glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, particleStride,
                                  reinterpret_cast<void*>(offset + 16));
        gl_.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
}

void GlRenderer::applyFrameUniforms(Program& p, const CameraFrame& f) {
    if (p.frameApplied == &f && p.frameNumber == frame_) return;
    p.frameApplied = &f;
    p.frameNumber = frame_;
    const Light* light = list_.light();
    gl_.glUniformMatrix4fv(p.loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    const Vec3 eye = f.view.position();
    gl_.glUniform3f(p.loc[uCameraPosition], eye.x, eye.y, eye.z);
    Vec3 dir = light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f));
    Color lc = light ? light->color * light->intensity : Color(1.0f);
    Color amb = light ? light->ambient : Color(0.4f, 0.42f, 0.46f, 1.0f);
    gl_.glUniform3f(p.loc[uLightDirection], dir.x, dir.y, dir.z);
    gl_.glUniform3f(p.loc[uLightColor], lc.x, lc.y, lc.z);
    gl_.glUniform3f(p.loc[uAmbient], amb.x, amb.y, amb.z);
    if (p.loc[uPointCount] >= 0) {
        float positions[PointLight::maxPerFrame * 4] = {};
        float colors[PointLight::maxPerFrame * 3] = {};
        int n = 0;
        for (const PointLight* pl : list_.pointLights()) {
            if (n >= PointLight::maxPerFrame) break;
            const Vec3 at = pl->object().worldPosition();
            const Color c = pl->color * pl->intensity;
            positions[n * 4] = at.x, positions[n * 4 + 1] = at.y, positions[n * 4 + 2] = at.z;
            positions[n * 4 + 3] = pl->range;
            colors[n * 3] = c.x, colors[n * 3 + 1] = c.y, colors[n * 3 + 2] = c.z;
            ++n;
        }
        gl_.glUniform1i(p.loc[uPointCount], n);
        if (n > 0) {
            gl_.glUniform4fv(p.loc[uPointPosition], n, positions);
            gl_.glUniform3fv(p.loc[uPointColor], n, colors);
        }
    }
    if (light && light->fog) {
        gl_.glUniform4f(p.loc[uFogColor], light->fogColor.x, light->fogColor.y, light->fogColor.z, 1.0f);
        gl_.glUniform2f(p.loc[uFogRange], light->fogStart, light->fogEnd);
    } else {
        gl_.glUniform4f(p.loc[uFogColor], 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void GlRenderer::applyMaterial(Program& p, const Material& m) {
    const Color c = m.color();
    gl_.glUniform4f(p.loc[uColor], c.x, c.y, c.z, c.w);
    const auto& textures = m.textures();
    auto main = textures.find("_MainTex");
    if (main != textures.end() && main->second.texture) {
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*main->second.texture));
        gl_.glUniform1f(p.loc[uHasMainTex], 1.0f);
        gl_.glUniform4f(p.loc[uMainTexST], main->second.scale.x, main->second.scale.y, main->second.offset.x,
                        main->second.offset.y);
    } else {
        gl_.glUniform1f(p.loc[uHasMainTex], 0.0f);
        gl_.glUniform4f(p.loc[uMainTexST], 1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (&p == dissolve_.get()) {
        auto d = textures.find("_DissolveTex");
        TexturePtr pattern = d != textures.end() && d->second.texture ? d->second.texture : texture("Noise");
        Vec2 scale = d != textures.end() ? d->second.scale : Vec2(1.0f);
        Vec2 offset = d != textures.end() ? d->second.offset : Vec2(0.0f);
        gl_.glActiveTexture(GL_TEXTURE1);
        gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*pattern));
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glUniform4f(p.loc[uDissolveST], scale.x, scale.y, offset.x, offset.y);
        gl_.glUniform1f(p.loc[uDissolvePower],
                        m.hasFloat("_DissolvePower") ? m.getFloat("_DissolvePower") : 0.65f);
        Color e = m.getColor("_DissolveEmissionColor");
        gl_.glUniform4f(p.loc[uDissolveEmission], e.x, e.y, e.z, e.w);
        gl_.glUniform1f(p.loc[uDissolveThickness], m.getFloat("_DissolveEmissionThickness"));
    }
}

void GlRenderer::drawSky(const CameraFrame& f, const Material& m) {
    Program& p = *sky_;
    gl_.glUseProgram(p.id);
    const Mat4 inv = glm::inverse(f.viewProjection);
    gl_.glUniformMatrix4fv(p.loc[uInverseViewProjection], 1, GL_FALSE, &inv[0][0]);
    const Vec3 eye = f.view.position();
    gl_.glUniform3f(p.loc[uCameraPosition], eye.x, eye.y, eye.z);
    auto color3 = [&](Uniform u, const char* name, const Color& fallback) {
        Color c = m.hasColor(name) ? m.getColor(name) : fallback;
        gl_.glUniform3f(p.loc[u], c.x, c.y, c.z);
    };
    color3(uSkyTop, "_SkyTop", defaultSky_->getColor("_SkyTop"));
    color3(uSkyHorizon, "_SkyHorizon", defaultSky_->getColor("_SkyHorizon"));
    color3(uGround, "_Ground", defaultSky_->getColor("_Ground"));
    gl_.glUniform1f(p.loc[uSharpness],
                    m.hasFloat("_HorizonSharpness") ? m.getFloat("_HorizonSharpness") : 3.0f);
    const Light* light = list_.light();
    Vec3 sun = -(light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f)));
    Color sc = light ? light->color * light->intensity : Color(1.0f);
    gl_.glUniform3f(p.loc[uSunDirection], sun.x, sun.y, sun.z);
    gl_.glUniform3f(p.loc[uSunColor], sc.x, sc.y, sc.z);
    // At the far plane with a less-or-equal test: fills exactly the pixels left uncovered.
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LEQUAL);
    gl_.glDepthMask(GL_FALSE);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glBindVertexArray(emptyVao_);
    gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    gl_.glDepthMask(GL_TRUE);
    gl_.glDepthFunc(GL_LESS);
}

}  // namespace engine::render::gl
