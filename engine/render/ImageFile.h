// Reading and writing pictures: PNG files for textures and screenshots, RGBA8 rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top
};

bool LoadPng(const std::string& path, Image8& out, std::string& error);
bool WritePng(const std::string& path, const Image8& image, std::string& error);
// GL reads rows from the bottom; screenshots want them from the top.
void FlipRows(Image8& image);

} // namespace Engine
