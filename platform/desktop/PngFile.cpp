/*
 * Writes and reads RGBA images through libpng's simplified API, reporting failure by a false
 * return and a message in `why`, which must then point to a string.
 */
#include "desktop/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              bool bottomUp, std::string* why) {
    // Rejects empty sizes and short buffers before the copy below reads width * height * 4 bytes;
    // a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        *why = "no frame to write";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    // Screenshots are opaque: what the player saw, whatever alpha the frame left behind.
    std::vector<unsigned char> opaque(rgba.begin(), rgba.begin() + static_cast<long>(width) * height * 4);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // A negative stride tells libpng that the rows are stored bottom first; the data pointer is
    // still the start of the buffer.
    const png_int_32 stride = bottomUp ? -width * 4 : width * 4;
    // Cleared so that an old error is not reported; if errno stays 0, libpng's own message is
    // used.
    errno = 0;
    if (!png_image_write_to_file(&img, path.c_str(), 0, opaque.data(), stride, nullptr)) {
        *why = "cannot write '" + path + "': " + (errno ? std::strerror(errno) : img.message);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<unsigned char>* rgba,
             std::string* why) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        *why = "cannot read '" + path + "': " + img.message;
        return false;
    }
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which depends on it.
    img.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba->data(), 0, nullptr)) {
        *why = "cannot read '" + path + "': " + img.message;
        png_image_free(&img);
        return false;
    }
    *width = static_cast<int>(img.width);
    *height = static_cast<int>(img.height);
    return true;
}

}  // namespace desktop
