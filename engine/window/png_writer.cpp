#include <png.h>

#include <string>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/window/sdl_window.h"

namespace engine::window {

bool writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log().error("screenshot: no image to write");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory first, so the file is written by the same safe routine as every
    // other output: a link or FIFO at the path is refused, a reader never sees half a file.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), width * 4, nullptr)) {
        log().error("screenshot: cannot encode " + path.string() + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    std::string encoded(bytes, '\0');
    if (!png_image_write_to_memory(&image, encoded.data(), &bytes, 0, rgba.data(), width * 4, nullptr)) {
        log().error("screenshot: cannot encode " + path.string() + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    encoded.resize(bytes);
    try {
        writeFileAtomically(path, encoded);
    } catch (const FileError& e) {
        log().error(std::string("screenshot: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace engine::window
