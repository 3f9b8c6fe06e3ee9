#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelloria {

// An RGBA picture for PNG files: rows from the top, 4 bytes per pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

bool WritePng(const std::filesystem::path& path, const RgbaImage& image);
// Larger files, written several times faster: for dumps of every frame.
bool WritePngQuickly(const std::filesystem::path& path, const RgbaImage& image);
bool ReadPng(const std::filesystem::path& path, RgbaImage& image, std::string* error = nullptr);

} // namespace pelloria
