/*
 * Turns UTF-8 text into positioned glyph quads backed by one shared single-channel texture. Layout
 * decodes the string and asks for each glyph; one seen for the first time is rendered by SDL_ttf,
 * cropped, packed onto a shelf in the CPU copy of the atlas and recorded in its face's cache.
 * bind() later sends just the changed rows to the GPU, so it has to come after layout and before
 * drawing. When the packing runs out of room, the whole atlas and the glyph caches of all faces
 * are emptied, which layout reports by returning false.
 */
#include "engine/render/gl/font_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine::render::gl {

// The lead byte gives the sequence length and the top bits, and each continuation byte adds six
// more. For E2 82 AC the length is 3, the mask 0x0F leaves 2, then 0x82, then 0x20AC, the euro
// sign. A bad or cut-off sequence yields U+FFFD and advances one byte, so decoding resumes at the
// very next byte.
void decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
        } else if ((c >> 4) == 0xE) {
            len = 3;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > s.size()) {
                cp = 0xFFFD;
                len = 1;
            } else {
                cp = c & (0xFF >> (len + 1));
                bool valid = true;
                for (std::size_t k = 1; k < len; ++k) {
                    auto cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc >> 6) != 0x2) {
                        valid = false;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
                if (!valid) {
                    cp = 0xFFFD;
                    len = 1;
                }
            }
        }
        out.push_back(cp);
        i += len;
    }
}

FontAtlas::FontAtlas(Api& gl, std::string regularPath, std::string boldPath) : gl_(gl) {
    paths_[0] = std::move(regularPath);
    paths_[1] = std::move(boldPath);
    // An early return leaves ok_ false, and face() then returns nullptr for every request.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log().error(std::string("SDL_ttf: ") + TTF_GetError());
        return;
    }
    pixels_.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(size_) * size_, 1)));
    if (!pixels_) {
        log().error("font atlas: out of memory");
        return;
    }
    ok_ = true;
    gl_.glGenTextures(1, &texture_);
    gl_.glBindTexture(GL_TEXTURE_2D, texture_);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.get());
    // Glyphs are drawn at their rasterised size, so nearest sampling keeps them crisp.
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Top at size_ and bottom at 0 is the empty dirty range: the first min and max against a new
    // glyph replace both.
    dirtyTop_ = size_;
    dirtyBottom_ = 0;
}

FontAtlas::~FontAtlas() {
    for (auto& [key, f] : faces_)
        if (f.font) TTF_CloseFont(f.font);
    if (texture_) gl_.glDeleteTextures(1, &texture_);
}

FontFace* FontAtlas::face(bool bold, int pixelSize) {
    if (!ok_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 256);
    // Bit 16 marks bold and the clamped size stays below it, so bold 16 px is 65552 and regular 16
    // px is 16.
    const int key = (bold ? 1 << 16 : 0) | pixelSize;
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
    FontFace f;
    f.pixelSize = pixelSize;
    f.font = TTF_OpenFont(paths_[bold ? 1 : 0].c_str(), pixelSize);
    // A bold file that will not open falls back to the regular one, still stored under the bold
    // key.
    if (!f.font && bold) f.font = TTF_OpenFont(paths_[0].c_str(), pixelSize);
    if (!f.font) {
        if (!warned_[bold ? 1 : 0]) {
            warned_[bold ? 1 : 0] = true;
            log().error("cannot open font " + paths_[bold ? 1 : 0] + ": " + TTF_GetError());
        }
        // The null font is cached too, so later requests for this key return above without trying
        // the file again.
        faces_[key] = f;
        return nullptr;
    }
    TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(f.font, 1);
    f.ascent = TTF_FontAscent(f.font);
    f.descent = TTF_FontDescent(f.font);
    f.lineSkip = TTF_FontLineSkip(f.font);
    return &(faces_[key] = std::move(f));
}

// Shelf packing with a one-pixel gap after each cell, which together with the start at 1 keeps
// neighbours apart. With shelfX_ at 1000, a width of 30 needs 1031 > 1024, so a new shelf opens
// below: after a shelf at 1 with height 20 it starts at 22. False means there is no room; x and y
// are then left as they were, though the shelf may already have moved on.
bool FontAtlas::reserve(int w, int h, int& x, int& y) {
    if (w + 2 > size_ || h + 2 > size_) return false;
    if (shelfX_ + w + 1 > size_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// Empties the caches of all faces at once, since their cells share these pixels. Glyph pointers
// handed out earlier dangle from here on. The whole texture is marked dirty so that the old glyphs
// vanish from the GPU copy as well.
void FontAtlas::clear() {
    for (auto& [key, f] : faces_) f.glyphs.clear();
    // Rows below the last shelf were never written and are still zero.
    const int used = std::min(size_, shelfY_ + shelfH_ + 1);
    std::fill_n(pixels_.get(), static_cast<std::size_t>(used) * size_, std::uint8_t{0});
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    dirtyTop_ = 0;
    dirtyBottom_ = size_;
    ++generation_;
    clearedDuringFrame_ = true;
}

const Glyph* FontAtlas::glyph(FontFace& face, char32_t ch) {
    if (auto it = face.glyphs.find(ch); it != face.glyphs.end()) return &it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(face.font, ch) ||
        TTF_GlyphMetrics32(face.font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // A character the font lacks is drawn as U+FFFD or, failing that, as '?'. The recursion is
        // one level deep, because those two characters skip this branch; if the fallback is absent
        // too, a blank glyph with no advance is cached for it.
        if (ch != 0xFFFD && ch != '?')
            return glyph(face, TTF_GlyphIsProvided32(face.font, 0xFFFD) ? 0xFFFD : '?');
        return &(face.glyphs[ch] = g);
    }
    g.advance = advance;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = (ch == ' ' || ch == '\t') ? nullptr : TTF_RenderGlyph32_Blended(face.font, ch, white);
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (rgba) {
            SDL_LockSurface(rgba);
            // Crop to the ink; the surface's rows are laid out with the baseline at the ascent.
            int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
            auto alphaAt = [&](int px, int py) {
                const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + py * rgba->pitch;
                // ARGB8888 is a packed 32-bit value, so the top byte is alpha on either byte
                // order.
                return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[px] >> 24);
            };
            for (int py = 0; py < rgba->h; ++py)
                for (int px = 0; px < rgba->w; ++px)
                    if (alphaAt(px, py)) {
                        x0 = std::min(x0, px);
                        x1 = std::max(x1, px);
                        y0 = std::min(y0, py);
                        y1 = std::max(y1, py);
                    }
            if (x1 >= x0 && y1 >= y0) {
                const int w = x1 - x0 + 1, h = y1 - y0 + 1;
                int ax = 0, ay = 0;
                if (!reserve(w, h, ax, ay)) {
                    clear();
                    reserve(w, h, ax, ay);
                }
                for (int py = 0; py < h; ++py)
                    for (int px = 0; px < w; ++px)
                        pixels_.get()[static_cast<std::size_t>((ay + py) * size_ + ax + px)] =
                            alphaAt(x0 + px, y0 + py);
                dirtyTop_ = std::min(dirtyTop_, ay);
                dirtyBottom_ = std::max(dirtyBottom_, ay + h);
                g.x = ax;
                g.y = ay;
                g.w = w;
                g.h = h;
                g.left = minx;
                // With an ascent of 12 and the first inked row at 3, the ink begins 9 pixels above
                // the baseline.
                g.top = face.ascent - y0;
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    return &(face.glyphs[ch] = g);
}

int FontAtlas::kerning(FontFace& face, char32_t a, char32_t b) {
    return TTF_GetFontKerningSizeGlyphs32(face.font, a, b);
}

// Works in two passes: the first splits the code points into lines_ and measures them, the second
// places the pen. Blank glyphs move the pen but add nothing to out, and out is appended to, not
// cleared.
bool FontAtlas::layout(FontFace& face, std::string_view text, float x, float y, float w, float h, int alignH,
                       int alignV, bool wrap, std::vector<PlacedGlyph>& out) {
    clearedDuringFrame_ = false;
    decodeUtf8(text, codepoints_);
    const auto& cps = codepoints_;
    lines_.clear();
    // Widths first (this also rasterises every glyph once). Kerning applies within a line.
    auto advanceOf = [&](std::size_t i, std::size_t first) {
        const Glyph* g = glyph(face, cps[i]);
        int a = g ? g->advance : 0;
        if (i > first) a += kerning(face, cps[i - 1], cps[i]);
        return a;
    };
    const int maxWidth = static_cast<int>(std::floor(w));
    std::size_t lineStart = 0;
    int lineWidth = 0;
    std::size_t lastBreak = std::string_view::npos;  // the last space on this line
    int widthAtBreak = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == '\n') {
            lines_.push_back({lineStart, i, lineWidth});
            lineStart = i + 1;
            lineWidth = 0;
            lastBreak = std::string_view::npos;
            continue;
        }
        int a = advanceOf(i, lineStart);
        // A space does not trigger a wrap, so it may hang past the edge, and a line's first glyph
        // is kept even when it is wider than the box, so each line makes progress.
        if (wrap && c != ' ' && i > lineStart && lineWidth + a > maxWidth) {
            if (lastBreak != std::string_view::npos) {
                lines_.push_back({lineStart, lastBreak, widthAtBreak});
                lineStart = lastBreak + 1;
                lineWidth = 0;
                // Kerning depends on what comes first on a line, so the moved part of the word is
                // measured again from its new start.
                for (std::size_t k = lineStart; k < i; ++k) lineWidth += advanceOf(k, lineStart);
            } else {
                // A word longer than the box breaks where it overflows.
                lines_.push_back({lineStart, i, lineWidth});
                lineStart = i;
                lineWidth = 0;
            }
            lastBreak = std::string_view::npos;
            a = advanceOf(i, lineStart);
        }
        if (c == ' ') {
            lastBreak = i;
            // The width before the space: breaking here drops the space itself.
            widthAtBreak = lineWidth;
        }
        lineWidth += a;
    }
    lines_.push_back({lineStart, cps.size(), lineWidth});

    const int lineHeight = face.lineSkip > 0 ? face.lineSkip : face.pixelSize;
    const int blockHeight = static_cast<int>(lines_.size()) * lineHeight;
    float top = y;
    if (alignV == 1) top = y + (h - static_cast<float>(blockHeight)) * 0.5f;
    if (alignV == 2) top = y + h - static_cast<float>(blockHeight);
    top = std::round(top);
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        // Trailing spaces do not count towards alignment.
        int width = line.width;
        for (std::size_t k = line.end; k > line.begin && cps[k - 1] == ' '; --k) {
            const Glyph* g = glyph(face, ' ');
            width -= g ? g->advance : 0;
        }
        float left = x;
        // A 60 px line in a 100 px box starts 20 px in.
        if (alignH == 1) left = x + (w - static_cast<float>(width)) * 0.5f;
        if (alignH == 2) left = x + w - static_cast<float>(width);
        int pen = static_cast<int>(std::round(left));
        const int baseline = static_cast<int>(top) + static_cast<int>(li) * lineHeight + face.ascent;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += kerning(face, cps[i - 1], cps[i]);
            const Glyph* g = glyph(face, cps[i]);
            if (!g) continue;
            if (g->w > 0)
                out.push_back({static_cast<float>(pen + g->left), static_cast<float>(baseline - g->top), g});
            pen += g->advance;
        }
    }
    return !clearedDuringFrame_;
}

void FontAtlas::bind() {
    gl_.glBindTexture(GL_TEXTURE_2D, texture_);
    if (dirtyBottom_ > dirtyTop_) {
        gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up at full width, so the source pointer is simply the start of the first dirty
        // row.
        gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, size_, dirtyBottom_ - dirtyTop_, GL_RED,
                            GL_UNSIGNED_BYTE, pixels_.get() + static_cast<std::size_t>(dirtyTop_) * size_);
        dirtyTop_ = size_;
        dirtyBottom_ = 0;
    }
}

}  // namespace engine::render::gl
