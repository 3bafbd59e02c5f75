#pragma once
// Glyphs rendered by SDL2_ttf into one single-channel atlas shared by every font size, so
// all text on screen draws from one texture.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_api.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render::gl {

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas; w == 0 for blanks
    int left = 0;                    // ink offset from the pen
    int top = 0;                     // ink top above the baseline
    int advance = 0;
};

struct FontFace {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    int lineSkip = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
};

// A laid-out glyph: its top-left in pixels and its atlas cell.
struct PlacedGlyph {
    float x, y;
    const Glyph* glyph;
};

class FontAtlas {
public:
    FontAtlas(Api& gl, std::string regularPath, std::string boldPath);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool ok() const { return ok_; }
    int size() const { return size_; }
    // nullptr when the font file cannot be opened (logged once).
    FontFace* face(bool bold, int pixelSize);
    const Glyph* glyph(FontFace& face, char32_t ch);
    int kerning(FontFace& face, char32_t a, char32_t b);

    // Lays out UTF-8 text inside a box (pixels), aligning each line and the block
    // (0 start, 1 centre, 2 end). Returns false when the atlas had to be cleared meanwhile,
    // in which case earlier layouts of this frame are stale and must be redone.
    bool layout(FontFace& face, std::string_view text, float x, float y, float w, float h, int alignH,
                int alignV, bool wrap, std::vector<PlacedGlyph>& out);

    // Uploads new glyphs; binds the atlas to the active texture unit.
    void bind();
    std::uint64_t generation() const { return generation_; }

private:
    void clear();
    bool reserve(int w, int h, int& x, int& y);

    Api& gl_;
    std::string paths_[2];
    bool ok_ = false;
    bool warned_[2] = {false, false};
    std::unordered_map<int, FontFace> faces_;
    int size_ = 1024;
    struct FreePixels {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    // From calloc, not a vector: a large calloc comes as fresh zero pages that cost no
    // memory until a glyph is written there, and most of the atlas is never written.
    std::unique_ptr<std::uint8_t, FreePixels> pixels_;
    unsigned texture_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows to upload
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    std::uint64_t generation_ = 0;
    bool clearedDuringFrame_ = false;
    // Scratch for layout, kept to avoid per-frame allocation.
    std::vector<char32_t> codepoints_;
    struct Line {
        std::size_t begin, end;
        int width;
    };
    std::vector<Line> lines_;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine::render::gl
