/*
 * Draws a frame through OpenGL. render picks the target, has list_ sort the scene into one
 * CameraFrame per camera, runs drawCamera over them in order, stretches the result to the window
 * if it was drawn off screen, and lays the interface on top. Within a camera, uploadInstances must
 * run before the draws, which find their matrices by position in that buffer. PassState remembers
 * the bound program, material and culling between items, so code that changes them directly has to
 * correct it. Depth writing and the scissor test are put back after each drawn camera, because
 * later clears and the final copy depend on them.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_program.h"

// The frame and each camera's scene pass: viewport and clear, opaque batches, the sky where
// nothing covers it, then blended blob shadows, transparent items and particles.
namespace engine::render::gl {

// Builds the draw list once, then lets each camera draw over the ones before it. Window sizes are
// kept at 1 or more, so a minimised window never gives an empty viewport.
void GlRenderer::render(Scene& scene) {
    ++frame_;
    stats_ = {};
    const Display& display = engine_.display();
    const int winW = std::max(display.nativeWidth(), 1), winH = std::max(display.nativeHeight(), 1);
    // Without a working renderer the window is still painted black, so it doesn't show stale
    // contents.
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
    // A width of 1280 at scale 0.75 gives 960. The lower limit of 1 keeps the target valid at very
    // small scales.
    const int rw = std::max(static_cast<int>(std::lround(display.width() * scale)), 1);
    const int rh = std::max(static_cast<int>(std::lround(display.height() * scale)), 1);
    // At the window's own size the 3D view draws straight into it and saves a copy.
    const bool direct = rw == winW && rh == winH;
    if (!direct) ensureTarget(rw, rh);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : fbo_);
    gl_.glViewport(0, 0, rw, rh);
    // glClear obeys the scissor rectangle, so a leftover one would leave part of the target
    // uncleared.
    gl_.glDisable(GL_SCISSOR_TEST);

    // Has to come before needsFrameClear and the camera loop, which both read the cameras it
    // gathers.
    list_.build(scene, Vec2(static_cast<float>(rw), static_cast<float>(rh)));
    if (needsFrameClear(rw, rh)) {
        gl_.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++stats_.clears;
    }
    const CameraFrame* deferredSky = nullptr;
    // The index is a member because drawCamera looks at the cameras after this one and drawItem
    // passes it on to mergedBatch.
    for (cameraIndex_ = 0; cameraIndex_ < list_.cameraCount(); ++cameraIndex_) {
        const auto i = static_cast<std::size_t>(cameraIndex_);
        // A sky put off here goes to the very next camera. While one is pending, the short-circuit
        // stops that camera from being tested for deferral itself, so it is always drawn.
        if (!deferredSky && (deferredSky = skyToDefer(i))) continue;
        drawCamera(list_.cameras()[i], deferredSky, rw, rh);
        deferredSky = nullptr;
    }
    stats_.scene = list_.stats();

    // The off-screen colour is stretched to the window with linear filtering. Scissoring must be
    // off by now, since it would clip this copy too.
    if (!direct) {
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl_.glBlitFramebuffer(0, 0, rw, rh, 0, 0, winW, winH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The cameras left their own viewports behind, and the interface is laid out in window pixels.
    gl_.glViewport(0, 0, winW, winH);
    drawUi(scene, winW, winH);
    // Runs on every 300th frame, about every five seconds at 60 frames a second.
    if (frame_ % 300 == 0) evictUnused();
}

namespace {

// Clearing and sky don't count as drawing here, so a camera that shows only a sky still gives
// true.
bool drawsNothing(const CameraFrame& f) {
    return f.batches.empty() && f.transparent.empty() && f.shadows.empty() && f.particles.empty();
}

// Compares exactly. Rectangles that differ by a rounding error count as different, which only
// costs the deferral, not the picture.
bool sameViewport(const ViewportRect& a, const ViewportRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The rectangle is in fractions of the target: x 0 with w 1 covers the width, while x 0.5 with w
// 0.5 fails at the left edge. Rectangles reaching past the edges also count as covering.
bool coversTarget(const ViewportRect& r) {
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.w >= 1.0f && r.y + r.h >= 1.0f;
}

}  // namespace

// A sky camera that draws nothing but its sky, under a depth-only camera on the same
// viewport, would shade every pixel only for most of them to be drawn over. The sky then
// waits for the camera above's opaque geometry and fills only what that left uncovered:
// the same picture, one depth clear and a fraction of the sky's pixels.
const CameraFrame* GlRenderer::skyToDefer(std::size_t i) const {
    const auto& frames = list_.cameras();
    const auto count = static_cast<std::size_t>(list_.cameraCount());
    // The last camera has none above it to take over its sky.
    if (i + 1 >= count || i + 1 >= frames.size()) return nullptr;
    const CameraFrame& sky = frames[i];
    const CameraFrame& above = frames[i + 1];
    if (sky.camera->clearMode != ClearMode::Sky || !drawsNothing(sky)) return nullptr;
    // Only a depth-only camera may take the sky. One that clears colour would wipe the sky out,
    // and one that clears nothing expects the earlier depth to remain.
    if (above.camera->clearMode != ClearMode::DepthOnly) return nullptr;
    // The result points into list_, so it holds only until the list changes; render uses it up in
    // the next turn of its loop.
    return sameViewport(sky.camera->viewport, above.camera->viewport) ? &sky : nullptr;
}

// The whole target needs clearing only where the first camera leaves pixels unwritten: a
// sky or solid colour over the whole target writes every pixel and clears depth itself.
bool GlRenderer::needsFrameClear(int tw, int th) const {
    (void)tw, (void)th;
    // With no camera, nothing else would overwrite the previous frame's pixels.
    if (list_.cameraCount() == 0 || list_.cameras().empty()) return true;
    const Camera& first = *list_.cameras().front().camera;
    if (first.clearMode != ClearMode::Sky && first.clearMode != ClearMode::SolidColor) return true;
    return !coversTarget(first.viewport);
}

// Draws one camera in the order that blending needs: opaque geometry, then sky, then blended
// things over both. When skyFrom is set, the sky's matrices and material come from that earlier
// camera and everything else from f.
void GlRenderer::drawCamera(const CameraFrame& f, const CameraFrame* skyFrom, int tw, int th) {
    // A camera that draws nothing and only clears depth leaves nothing behind, so long as
    // every camera after it clears depth for itself.
    if (!skyFrom && f.camera->clearMode == ClearMode::DepthOnly && drawsNothing(f)) {
        // Only a later camera that clears nothing could see this camera's depth clear. If there is
        // one, the clear must still happen.
        bool laterKeepsDepth = false;
        for (int j = cameraIndex_ + 1; j < list_.cameraCount(); ++j)
            if (list_.cameras()[static_cast<std::size_t>(j)].camera->clearMode == ClearMode::Nothing)
                laterKeepsDepth = true;
        if (!laterKeepsDepth) return;
    }
    // An empty rectangle stops here, before any GL state has been changed.
    if (!beginViewport(*f.camera, tw, th)) return;
    const Camera& skyCamera = skyFrom ? *skyFrom->camera : *f.camera;
    clearViewport(skyFrom ? ClearMode::Sky : f.camera->clearMode, f.camera->backgroundColor);
    // Starts afresh for each camera, to go with the state clearViewport has just set.
    PassState pass;
    // Both drawOpaque and drawTransparent read from this upload, so it can't wait until the
    // blended part.
    uploadInstances(f);
    drawOpaque(f, pass);
    if (skyCamera.clearMode == ClearMode::Sky) {
        drawSky(skyFrom ? *skyFrom : f,
                skyCamera.sky && skyCamera.sky->shader() == "sky" ? *skyCamera.sky : *defaultSky_);
        // drawSky binds its own program and turns culling on without going through drawItem.
        // Clearing the record makes the next item bind its program and send its material again.
        pass.program = nullptr;
        pass.culling = true;
    }
    gl_.glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: source 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1. The colour factors would give 0.25 + 0.5 = 0.75.
    gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still tested against opaque depth but don't write their own, so they
    // can't cut holes in one another.
    gl_.glDepthMask(GL_FALSE);
    // Blob shadows lie on the ground just under the transparent things.
    drawShadows(f, pass);
    drawTransparent(f, pass);
    drawParticles(f);
    // glClear leaves depth untouched while depth writing is off, so the next camera's clear relies
    // on this.
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_SCISSOR_TEST);
}

// Turns the camera's fractional rectangle into pixels and limits drawing to it. Returns false,
// changing nothing, when no pixel is left after clamping to the target.
bool GlRenderer::beginViewport(const Camera& cam, int tw, int th) {
    const ViewportRect& r = cam.viewport;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.w, 0.0f, 1.0f), y1 = std::clamp(r.y + r.h, 0.0f, 1.0f);
    const int px = static_cast<int>(std::lround(x0 * static_cast<float>(tw)));
    // Both edges are rounded and the width is their difference, so neighbours meet without a gap.
    // At 1001 pixels, the left half runs from 0 to 501 and the right half takes the other 500.
    const int pw = static_cast<int>(std::lround(x1 * static_cast<float>(tw))) - px;
    // GL's origin is at the bottom left, the viewport rectangle's at the top left.
    const int py = static_cast<int>(std::lround((1.0f - y1) * static_cast<float>(th)));
    // In a target 720 high, the top quarter (y 0, h 0.25) has its lower edge at 540 and a height
    // of 720 - 540 = 180.
    const int ph = static_cast<int>(std::lround((1.0f - y0) * static_cast<float>(th))) - py;
    if (pw <= 0 || ph <= 0) return false;
    gl_.glViewport(px, py, pw, ph);
    // The viewport alone doesn't limit glClear; the scissor keeps this camera's clear out of its
    // neighbours.
    gl_.glScissor(px, py, pw, ph);
    gl_.glEnable(GL_SCISSOR_TEST);
    return true;
}

// Clears what the mode asks for, then sets the depth, blend and culling state that the opaque pass
// starts from, whatever the previous camera left. It relies on beginViewport having set the
// scissor.
void GlRenderer::clearViewport(ClearMode mode, const Color& background) {
    switch (mode) {
        case ClearMode::SolidColor:
            gl_.glClearColor(background.x, background.y, background.z, 1.0f);
            gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            ++stats_.clears;
            break;
        case ClearMode::Sky:
            // The sky is drawn after the opaque geometry, only where nothing covers it.
        case ClearMode::DepthOnly:
            gl_.glClear(GL_DEPTH_BUFFER_BIT);
            ++stats_.clears;
            break;
        // Earlier cameras' depth stays, so their geometry can still hide this camera's.
        case ClearMode::Nothing:
            break;
    }
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glCullFace(GL_BACK);
}

// Fills the shared instance buffer with this camera's matrices, replacing the previous camera's.
// The layout is a contract with the draws: opaque instances keep their index, and transparent item
// i sits at opaqueCount + i.
void GlRenderer::uploadInstances(const CameraFrame& f) {
    // The transparent items' matrices follow the opaque ones in the same buffer.
    const std::size_t opaqueCount = f.instances.size();
    const std::size_t total = opaqueCount + f.transparent.size();
    if (total == 0) return;
    gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Passing no data gives the buffer fresh storage of the full size, so the driver needn't wait
    // for earlier draws still reading the old contents. The parts are filled in below.
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * instanceStride), nullptr,
                     GL_STREAM_DRAW);
    if (opaqueCount)
        gl_.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(opaqueCount * instanceStride),
                            f.instances.data());
    // With 10 opaque instances and 3 transparent items, these go to slots 10, 11 and 12.
    for (std::size_t i = 0; i < f.transparent.size(); ++i)
        gl_.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((opaqueCount + i) * instanceStride),
                            instanceStride, &f.transparent[i].model[0][0]);
}

// Draws one batch, sending only the state that differs from the last item's in pass. With merge
// set it draws a single combined mesh; otherwise it draws count copies of mesh, with matrices
// starting at slot first. An item without a program is skipped and leaves pass as it was.
void GlRenderer::drawItem(const CameraFrame& f, PassState& pass, const Mesh& mesh, const Material& mat,
                          std::size_t first, std::size_t count, const Batch* merge, bool lamps, bool near) {
    Program* program = programFor(mat, lamps, near);
    if (!program) return;
    Program& p = *program;
    if (&p != pass.program) {
        gl_.glUseProgram(p.id);
        ++stats_.programSwitches;
        applyFrameUniforms(p, f);
        pass.program = &p;
        // Uniform values belong to a program, so the material has to be sent again after a switch
        // even if it is the same one.
        pass.material = nullptr;
    }
    // The version catches a material that was edited since it was last applied, which its address
    // alone wouldn't show.
    if (&mat != pass.material || mat.version() != pass.materialVersion) {
        applyMaterial(p, mat);
        pass.material = &mat;
        pass.materialVersion = mat.version();
    }
    const bool dissolving = p.kind == ProgramKind::dissolve || p.kind == ProgramKind::dissolveLamps;
    // Dissolving surfaces show both faces, even when the material isn't marked double-sided.
    const bool wantCull = !mat.doubleSided && !dissolving;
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
        // Attributes 3 to 6 are the columns of the model matrix. A merged mesh has no per-instance
        // matrices, so they are given the identity as constant values.
        gl_.glVertexAttrib4f(3, 1.0f, 0.0f, 0.0f, 0.0f);
        gl_.glVertexAttrib4f(4, 0.0f, 1.0f, 0.0f, 0.0f);
        gl_.glVertexAttrib4f(5, 0.0f, 0.0f, 1.0f, 0.0f);
        gl_.glVertexAttrib4f(6, 0.0f, 0.0f, 0.0f, 1.0f);
        gl_.glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        stats_.triangles += m.indexCount / 3;
    } else {
        GpuMesh& g = gpuMesh(mesh);
        gl_.glBindVertexArray(g.vao);
        // The draw starts reading at byte first * instanceStride, so its instance 0 gets the
        // matrix in slot first.
        bindInstanceAttributes(first * instanceStride);
        gl_.glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
        // Widened before multiplying: 30,000 triangles times 100,000 copies is 3,000,000,000, too
        // large for a 32-bit int.
        stats_.triangles += static_cast<long long>(g.indexCount / 3) * static_cast<long long>(count);
    }
    ++stats_.drawCalls;
    if (p.kind == ProgramKind::litLamps || p.kind == ProgramKind::dissolveLamps) ++stats_.lampDraws;
}

// Draws the batches in list order. The near choice is made once per batch from b.nearest: with a
// reach of 40, a batch at 25 gets the near program and one at 40 doesn't.
void GlRenderer::drawOpaque(const CameraFrame& f, PassState& pass) {
    const float reach = engine_.quality().normalMapDistance;
    for (const Batch& b : f.batches)
        drawItem(f, pass, *b.mesh, *b.material, b.first, b.count, b.merge ? &b : nullptr, b.pointLit,
                 b.nearest < reach);
}

// Draws the blob shadows as one instanced call of four-vertex strips. Both early returns come
// before any GL change, so pass remains true in those cases.
void GlRenderer::drawShadows(const CameraFrame& f, PassState& pass) {
    if (f.shadows.empty()) return;
    Program* shadow = program(ProgramKind::shadow);
    if (!shadow) return;
    gl_.glUseProgram(shadow->id);
    ++stats_.programSwitches;
    gl_.glUniformMatrix4fv(shadow->loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.shadowData.size() * sizeof(float)),
                     f.shadowData.data(), GL_STREAM_DRAW);
    gl_.glBindVertexArray(shadowVao_);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the shadows slightly towards the viewer in depth, so they don't
    // flicker against the ground they lie on.
    gl_.glPolygonOffset(-1.0f, -2.0f);
    gl_.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
    ++stats_.drawCalls;
    gl_.glDisable(GL_POLYGON_OFFSET_FILL);
    // Tells drawItem what was changed here, so the first transparent item sets its own culling and
    // program again.
    pass.culling = false;
    pass.program = nullptr;
}

// Gives each item a draw of its own, in list order, because the result of blending depends on that
// order. Here near depends only on whether the quality level has a normal map distance above 0,
// not on the item's distance.
void GlRenderer::drawTransparent(const CameraFrame& f, PassState& pass) {
    const std::size_t opaqueCount = f.instances.size();
    for (std::size_t i = 0; i < f.transparent.size(); ++i)
        drawItem(f, pass, *f.transparent[i].mesh, *f.transparent[i].material, opaqueCount + i, 1, nullptr,
                 f.transparent[i].pointLit, engine_.quality().normalMapDistance > 0.0f);
}

// Draws the particles as quads that face the camera. It changes program and culling without noting
// it in PassState, which works because it comes last in the camera and clearViewport turns culling
// back on for the next.
void GlRenderer::drawParticles(const CameraFrame& f) {
    if (f.particles.empty()) return;
    Program* particle = program(ProgramKind::particle);
    if (!particle) return;
    gl_.glUseProgram(particle->id);
    ++stats_.programSwitches;
    gl_.glUniformMatrix4fv(particle->loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    // The first two columns of the camera-to-world matrix are the camera's right and up axes in
    // world space.
    const Vec3 right = Vec3(f.view.cameraToWorld[0]), up = Vec3(f.view.cameraToWorld[1]);
    gl_.glUniform3f(particle->loc[uCameraRight], right.x, right.y, right.z);
    gl_.glUniform3f(particle->loc[uCameraUp], up.x, up.y, up.z);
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
        // The pointers are moved to each system's first particle and read the buffer bound at this
        // moment, so particleVbo_ must still be bound. The second attribute starts 16 bytes on,
        // after four floats.
        gl_.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, particleStride, reinterpret_cast<void*>(offset));
        gl_.glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, particleStride,
                                  reinterpret_cast<void*>(offset + 16));
        gl_.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
}

// Sends the camera, light, tone, time and fog values that don't depend on the material. The
// program must already be in use.
void GlRenderer::applyFrameUniforms(Program& p, const CameraFrame& f) {
    // A program keeps its uniforms, so one upload per camera and frame is enough. The frame number
    // is needed as well, because a CameraFrame can have the same address next frame with new
    // contents.
    if (p.frameApplied == &f && p.frameNumber == frame_) return;
    p.frameApplied = &f;
    p.frameNumber = frame_;
    const Light* light = list_.light();
    gl_.glUniformMatrix4fv(p.loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    const Vec3 eye = f.view.position();
    gl_.glUniform3f(p.loc[uCameraPosition], eye.x, eye.y, eye.z);
    // A scene without a light gets a fixed slanting white one. drawSky uses the same values, so
    // sun and shading agree.
    Vec3 dir = light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f));
    Color lc = light ? light->color * light->intensity : Color(1.0f);
    Color amb = light ? light->ambient : Color(0.4f, 0.42f, 0.46f, 1.0f);
    gl_.glUniform3f(p.loc[uLightDirection], dir.x, dir.y, dir.z);
    gl_.glUniform3f(p.loc[uLightColor], lc.x, lc.y, lc.z);
    gl_.glUniform3f(p.loc[uAmbient], amb.x, amb.y, amb.z);
    // A location of -1 means the program doesn't use the uniform. GL ignores writes to it, so this
    // test only saves the work of gathering the lights.
    if (p.loc[uPointCount] >= 0) {
        float positions[PointLight::maxPerFrame * 4] = {};
        float colors[PointLight::maxPerFrame * 3] = {};
        int n = 0;
        for (const PointLight* pl : list_.pointLights()) {
            // Lights beyond the array size are dropped in list order.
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
    const Tone tone = light ? light->tone : Tone{};
    gl_.glUniform4f(p.loc[uTone], tone.exposure, std::clamp(tone.contrast, 0.0f, 1.0f), tone.knee,
                    tone.white);
    // The two limits avoid division by zero when white equals knee or is 0. With white 4 and knee
    // 0.8, this sends 3.2 and 0.25.
    gl_.glUniform2f(p.loc[uToneShape], std::max(tone.white - tone.knee, 0.0001f),
                    1.0f / std::max(tone.white, 0.0001f));
    // Wrapped in double precision before becoming a float: steps are about 0.0002 s near 3600, but
    // would be about 0.008 s after a day. Shader time therefore jumps back to 0 every hour.
    gl_.glUniform1f(p.loc[uTime], static_cast<float>(std::fmod(engine_.clock().time(), 3600.0)));
    if (p.loc[uBumpFade] >= 0) {
        // Kept finite: smoothstep between two infinities is undefined. A million metres is
        // past every far plane, so the map never fades.
        const float reach = std::clamp(engine_.quality().normalMapDistance, 0.001f, 1e6f);
        gl_.glUniform2f(p.loc[uBumpFade], reach * bumpFadeFrom, reach);
    }
    if (light && light->fog) {
        gl_.glUniform4f(p.loc[uFogColor], light->fogColor.x, light->fogColor.y, light->fogColor.z, 1.0f);
        gl_.glUniform2f(p.loc[uFogRange], light->fogStart, light->fogEnd);
    } else {
        // The last component says whether there is fog, 0 here and 1 above, so the range can be
        // left unset.
        gl_.glUniform4f(p.loc[uFogColor], 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Sends one material to the program in use. Unit 0 holds the main texture, 1 the dissolve pattern
// and 2 the bump map, and unit 0 is made active again after the others.
void GlRenderer::applyMaterial(Program& p, const Material& m) {
    const Color c = m.color();
    gl_.glUniform4f(p.loc[uColor], c.x, c.y, c.z, c.w);
    const auto& textures = m.textures();
    auto main = textures.find("_MainTex");
    // The program was chosen by the same test, so a textured program always finds its texture.
    if (p.textured && main != textures.end() && main->second.texture) {
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*main->second.texture));
        gl_.glUniform4f(p.loc[uMainTexST], main->second.scale.x, main->second.scale.y, main->second.offset.x,
                        main->second.offset.y);
    } else {
        gl_.glUniform4f(p.loc[uMainTexST], 1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (p.features & bumpedFeature) {
        // Read with the main texture's offset and scale: the two maps are drawn as one.
        auto bump = textures.find("_BumpMap");
        if (bump != textures.end() && bump->second.texture) {
            gl_.glActiveTexture(GL_TEXTURE2);
            gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*bump->second.texture));
            gl_.glActiveTexture(GL_TEXTURE0);
        }
    }
    if (p.features & cutoutFeature) gl_.glUniform1f(p.loc[uCutoff], m.getFloat("_Cutoff"));
    if (p.features & swayFeature) gl_.glUniform1f(p.loc[uSway], m.getFloat("_Sway"));
    if (p.features & rimFeature) {
        const Color rim = m.getColor("_RimColor");
        // The colour is multiplied by its alpha here, so (1, 0.5, 0) at alpha 0.5 is sent as (0.5,
        // 0.25, 0).
        gl_.glUniform4f(p.loc[uRimColor], rim.x * rim.w, rim.y * rim.w, rim.z * rim.w, 0.0f);
    }
    if (p.kind == ProgramKind::dissolve || p.kind == ProgramKind::dissolveLamps) {
        auto d = textures.find("_DissolveTex");
        // An empty slot falls back to the noise texture but keeps the slot's own scale and offset.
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

// Fills the pixels that opaque geometry left open, using one triangle over the whole viewport. f
// may be an earlier camera whose sky was put off, so its matrices are used rather than the current
// camera's.
void GlRenderer::drawSky(const CameraFrame& f, const Material& m) {
    const float stars = std::max(m.getFloat("_Stars"), 0.0f);
    // Materials without stars get a program variant that leaves them out.
    Program* program = this->program(ProgramKind::sky, stars > 0.0f ? starsFeature : 0);
    if (!program) return;
    Program& p = *program;
    gl_.glUseProgram(p.id);
    ++stats_.programSwitches;
    const Mat4 inv = glm::inverse(f.viewProjection);
    gl_.glUniformMatrix4fv(p.loc[uInverseViewProjection], 1, GL_FALSE, &inv[0][0]);
    const Vec3 eye = f.view.position();
    gl_.glUniform3f(p.loc[uCameraPosition], eye.x, eye.y, eye.z);
    // A colour the material doesn't set is taken from the default sky.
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
    // The light's direction points away from the sun, so it is negated to point towards it.
    Vec3 sun = -(light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f)));
    Color sc = light ? light->color * light->intensity : Color(1.0f);
    gl_.glUniform3f(p.loc[uSunDirection], sun.x, sun.y, sun.z);
    gl_.glUniform3f(p.loc[uSunColor], sc.x, sc.y, sc.z);
    const Color clouds = m.getColor("_CloudColor");
    gl_.glUniform4f(p.loc[uSkyClouds], clouds.x, clouds.y, clouds.z, std::clamp(clouds.w, 0.0f, 1.0f));
    // The size in degrees is sent as a cosine, 0.8 becoming about 0.9999, so the shader can
    // compare it with a dot product.
    const float discDegrees = m.hasFloat("_SunSize") ? m.getFloat("_SunSize") : 0.8f;
    gl_.glUniform2f(p.loc[uSkyDisc], m.hasFloat("_SunDisc") ? m.getFloat("_SunDisc") : 1.5f,
                    std::cos(glm::radians(std::clamp(discDegrees, 0.05f, 20.0f))));
    gl_.glUniform1f(p.loc[uSkyStars], stars);
    gl_.glUniform1f(p.loc[uTime], static_cast<float>(std::fmod(engine_.clock().time(), 3600.0)));
    // At the far plane with a less-or-equal test: fills exactly the pixels left uncovered.
    gl_.glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, the same as the far plane, so the usual GL_LESS would reject the sky
    // everywhere.
    gl_.glDepthFunc(GL_LEQUAL);
    gl_.glDepthMask(GL_FALSE);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glBindVertexArray(emptyVao_);
    // The three vertices come from the shader itself; the empty vertex array is bound only because
    // core GL won't draw without one.
    gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.skyPasses;
    gl_.glDepthMask(GL_TRUE);
    // Geometry drawn by later cameras expects GL_LESS.
    gl_.glDepthFunc(GL_LESS);
}

}  // namespace engine::render::gl
