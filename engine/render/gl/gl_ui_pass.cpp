/*
 * Turns the scene's interface into quads and draws them in as few calls as the images allow.
 * buildUi walks the collected nodes in order and passes images and glyphs to addQuad, which
 * appends vertices to uiVertices_ and groups them into runs in uiDraws_. drawUi then uploads the
 * stream and issues one draw per run. There is no depth test, so the order in which quads are
 * added decides what lies on top.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/gl/gl_program.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

// The UI pass: the scene's canvases become one vertex stream of quads (images, fills and
// glyphs), drawn at window resolution over the scaled 3D image.
namespace engine::render::gl {

// Appends one quad as four vertices, clockwise from the top left. mode is 0 for a plain colour, 1
// for a glyph and 2 for an image.
void GlRenderer::addQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                         const Color& color, float radius, float fillMethod, float fillAmount,
                         float fillOrigin, float mode, const Texture* image) {
    // A new run starts only when an image quad meets a run holding a different image. Plain and
    // glyph quads join whatever run is open, since they don't use its image. Image A, some text, A
    // again and then B make two runs.
    if (uiDraws_.empty() || (mode == 2.0f && uiDraws_.back().image != image && uiDraws_.back().image)) {
        uiDraws_.push_back(
            {static_cast<std::uint32_t>(uiVertices_.size() / 4), 0, mode == 2.0f ? image : nullptr});
    } else if (mode == 2.0f && !uiDraws_.back().image) {
        // A run that has no image yet takes the first one that arrives.
        uiDraws_.back().image = image;
    }
    ++uiDraws_.back().quads;
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    UiVertex v{};
    v.color[0] = byte(color.x);
    v.color[1] = byte(color.y);
    v.color[2] = byte(color.z);
    v.color[3] = byte(color.w);
    v.shape[0] = w;
    v.shape[1] = h;
    // The radius is held to half the shorter side: 30 on a 100 by 20 quad becomes 10.
    v.shape[2] = std::min(radius, std::min(w, h) * 0.5f);
    v.fill[0] = fillMethod;
    v.fill[1] = fillAmount;
    v.fill[2] = fillOrigin;
    v.fill[3] = mode;
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    // Runs from 0 to 1 across the quad whatever the texture coordinates are, since a glyph's cover
    // only its patch of the atlas.
    const float lx[4] = {0, 1, 1, 0};
    const float ly[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        v.pos[0] = xs[i];
        v.pos[1] = ys[i];
        v.uv[0] = us[i];
        v.uv[1] = vs[i];
        v.local[0] = lx[i];
        v.local[1] = ly[i];
        uiVertices_.push_back(v);
    }
}

// Rebuilds the whole quad list from the scene. It returns false when text layout fails, leaving a
// partial list that the next call clears.
bool GlRenderer::buildUi(Scene& scene, int width, int height) {
    uiVertices_.clear();
    uiDraws_.clear();
    const auto nodes = ui::collectUi(scene, width, height);
    const float atlasSize = fonts_ ? static_cast<float>(fonts_->size()) : 1.0f;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const ui::UiNode& node = nodes[n];
        const Object& o = *node.object;
        const float s = node.screenScale;
        ui::RectF rect{node.rect.x * s, node.rect.y * s, node.rect.w * s, node.rect.h * s};

        const ui::Image* img = o.getComponent<ui::Image>();
        if (img && img->isEnabled()) {
            Color color = img->color;
            if (const auto* c = o.getComponent<ui::Control>(); c && c->isEnabled()) {
                const ui::ControlColors& cc = c->colors;
                // The control's state tints the image. Disabled wins over pressed, and pressed
                // over hovered.
                color *= !c->interactable ? cc.disabled
                         : c->pressed     ? cc.pressed
                         : c->hovered     ? cc.hover
                                          : cc.normal;
            }
            // A slider's "Fill" and "Handle" children follow its value.
            if (const Object* parent = o.parent()) {
                if (const auto* slider = parent->getComponent<ui::Slider>()) {
                    ui::RectF track = rect;
                    // Searches backwards from the node before this one for the parent's rectangle.
                    // If the parent isn't there, the child's own rectangle serves as the track.
                    for (std::size_t k = n; k-- > 0;)
                        if (nodes[k].object == parent) {
                            const ui::RectF& pr = nodes[k].rect;
                            track = {pr.x * s, pr.y * s, pr.w * s, pr.h * s};
                            break;
                        }
                    const float t = std::clamp(slider->normalized(), 0.0f, 1.0f);
                    if (o.name() == "Fill") {
                        rect.w *= t;
                    } else if (o.name() == "Handle") {
                        // Centres the handle on the value: with a track at 100, 200 wide, t 0.25
                        // and a handle 20 wide, x is 100 + 50 - 10 = 140.
                        rect.x = track.x + t * track.w - rect.w * 0.5f;
                    }
                }
            }
            // Tested after the slider step, so the fill of a slider at 0 adds no quad.
            if (color.w > 0.001f && rect.w > 0.0f && rect.h > 0.0f) {
                const ui::FillMethod fm = img->fillMethod;
                const float method = fm == ui::FillMethod::Horizontal  ? 1.0f
                                     : fm == ui::FillMethod::Vertical  ? 2.0f
                                     : fm == ui::FillMethod::Radial360 ? 3.0f
                                                                       : 0.0f;
                const float amount = std::clamp(img->fillAmount, 0.0f, 1.0f);
                // The amount matters only with a fill method; an image without one is drawn whole
                // even at amount 0.
                if (method == 0.0f || amount > 0.0f) {
                    // The scene's own engine: a screenshot draws outside any frame.
                    TexturePtr tex = img->texture.empty() ? nullptr : texture(scene.engine(), img->texture);
                    // The run keeps a bare pointer, so the texture has to stay alive until drawUi
                    // has drawn it.
                    addQuad(rect.x, rect.y, rect.w, rect.h, 0.0f, 0.0f, 1.0f, 1.0f, color,
                            img->cornerRadius * s, method, amount, static_cast<float>(img->fillOrigin),
                            tex ? 2.0f : 0.0f, tex.get());
                }
            }
        }

        const ui::Text* txt = o.getComponent<ui::Text>();
        if (txt && txt->isEnabled() && !txt->text.empty() && txt->color.w > 0.001f && fonts_) {
            FontFace* face = fonts_->face(txt->bold, static_cast<int>(std::lround(txt->fontSize * s)));
            if (!face) continue;
            glyphs_.clear();
            auto align = [](ui::Align a) {
                return a == ui::Align::Start ? 0 : a == ui::Align::Center ? 1 : 2;
            };
            // Laying out text may need new glyphs in the atlas. On failure, quads already added
            // may refer to glyphs that have gone, so the whole build is given up.
            if (!fonts_->layout(*face, txt->text, rect.x, rect.y, rect.w, rect.h, align(txt->horizontal),
                                align(txt->vertical), txt->wrap, glyphs_))
                return false;
            if (txt->outline.w > 0.001f) {
                // The rim: the glyphs in the outline colour, shifted round the eight compass points.
                Color rim = txt->outline;
                // Fading the text fades its outline too.
                rim.w *= txt->color.w;
                const float r = std::max(1.0f, txt->outlineWidth * s);
                // 0.7071 is one over the square root of two, so diagonal copies lie as far out as
                // straight ones: r 2 gives 1.414 each way.
                const float d = r * 0.7071f;
                const float offsets[8][2] = {{r, 0}, {-r, 0}, {0, r},  {0, -r},
                                             {d, d}, {-d, d}, {d, -d}, {-d, -d}};
                // The rim goes in first so the letters cover its middle. It costs eight extra
                // quads per glyph, 90 instead of 10 for ten glyphs.
                for (const auto& off : offsets)
                    for (const PlacedGlyph& g : glyphs_) {
                        const Glyph& gl = *g.glyph;
                        addQuad(g.x + off[0], g.y + off[1], static_cast<float>(gl.w),
                                static_cast<float>(gl.h), static_cast<float>(gl.x) / atlasSize,
                                static_cast<float>(gl.y) / atlasSize,
                                static_cast<float>(gl.x + gl.w) / atlasSize,
                                static_cast<float>(gl.y + gl.h) / atlasSize, rim, 0.0f, 0.0f, 1.0f, 0.0f,
                                1.0f, nullptr);
                    }
            }
            // Glyph positions in the atlas are in pixels and are divided by its size: 256 in an
            // atlas of 1024 becomes 0.25.
            for (const PlacedGlyph& g : glyphs_) {
                const Glyph& gl = *g.glyph;
                addQuad(g.x, g.y, static_cast<float>(gl.w), static_cast<float>(gl.h),
                        static_cast<float>(gl.x) / atlasSize, static_cast<float>(gl.y) / atlasSize,
                        static_cast<float>(gl.x + gl.w) / atlasSize,
                        static_cast<float>(gl.y + gl.h) / atlasSize, txt->color, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f,
                        nullptr);
            }
        }
    }
    return true;
}

// Builds the quads, uploads them and draws the runs at window size. It comes after the 3D image
// and blends over it.
void GlRenderer::drawUi(Scene& scene, int width, int height) {
    // A glyph atlas that filled up mid-build was cleared: the second pass sees a clean atlas.
    if (!buildUi(scene, width, height)) buildUi(scene, width, height);
    if (uiVertices_.empty()) return;
    const std::size_t quads = uiVertices_.size() / 4;
    // Must come before the index buffer is bound below, because that binding is stored in the
    // vertex array.
    gl_.glBindVertexArray(uiVao_);
    if (quads > uiIboQuads_) {
        // The indices follow the same pattern for every quad, so the buffer is rewritten only when
        // it is too small. Doubling keeps that rare: 600 quads make room for 1200.
        std::size_t capacity = std::max<std::size_t>(quads * 2, 1024);
        std::vector<std::uint32_t> idx(capacity * 6);
        for (std::size_t q = 0; q < capacity; ++q) {
            auto b = static_cast<std::uint32_t>(q * 4);
            // Two triangles that share the diagonal from the first corner to the third.
            const std::uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(pattern, pattern + 6, &idx[q * 6]);
        }
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                         GL_STATIC_DRAW);
        uiIboQuads_ = capacity;
    }
    gl_.glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                     uiVertices_.data(), GL_STREAM_DRAW);
    Program* ui = program(ProgramKind::ui);
    if (!ui) return;
    gl_.glUseProgram(ui->id);
    gl_.glUniform2f(ui->loc[uScreen], static_cast<float>(width), static_cast<float>(height));
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.glActiveTexture(GL_TEXTURE0);
    fonts_->bind();
    for (const UiDraw& d : uiDraws_) {
        // Images go to unit 1 because the glyph atlas stays on unit 0, so text and images can
        // share a draw.
        if (d.image) {
            gl_.glActiveTexture(GL_TEXTURE1);
            gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*d.image));
            gl_.glActiveTexture(GL_TEXTURE0);
        }
        // The offset is in bytes, six indices of four bytes per quad: a run starting at quad 10
        // begins at 240.
        gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.firstQuad) * 6 * 4));
        ++stats_.drawCalls;
    }
    stats_.uiQuads = static_cast<int>(quads);
    stats_.uiDraws = static_cast<int>(uiDraws_.size());
    // Puts back blending off and depth testing on for what is drawn next.
    gl_.glDisable(GL_BLEND);
    gl_.glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::render::gl
