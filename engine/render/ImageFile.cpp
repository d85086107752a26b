/*
 * Reads PNG files into RGBA8 pictures, writes them back, and turns a picture upside down in place,
 * using the stb libraries compiled privately into this unit. Rows are packed, width * 4 bytes
 * each, with no padding.
 */
#include "engine/render/ImageFile.h"

// stb's writer trips GCC's null-dereference analysis at -O2 (its allocation checks are macros).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cstring>

namespace Engine {

bool LoadPng(const std::string& path, Image8& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 forces RGBA output whatever the file holds; channels only receives the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool WritePng(const std::string& path, const Image8& image, std::string& error) {
    // stb gets a bare pointer, so the size must match exactly. The product is taken in size_t:
    // 30000 x 30000 x 4 is 3.6 billion, beyond a 32-bit int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "the picture is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Swaps rows from both ends inwards; with height 5 it swaps 0 with 4 and 1 with 3, leaving row 2.
// The buffer must hold the full width * height * 4 bytes.
void FlipRows(Image8& image) {
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

} // namespace Engine
