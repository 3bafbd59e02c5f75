#include <png.h>

#include <cstdio>
#include <system_error>

#include "engine/base/log.h"
#include "engine/window/sdl_window.h"

namespace engine::window {

bool writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log().error("screenshot: no image to write");
        return false;
    }
    // Written next to the target and renamed over it, so a reader never sees half a file.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, tmp.string().c_str(), 0, rgba.data(), width * 4, nullptr)) {
        log().error("screenshot: cannot write " + path.string() + ": " + image.message);
        png_image_free(&image);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        log().error("screenshot: cannot write " + path.string() + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine::window
