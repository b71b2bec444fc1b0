// Writing an RGB picture as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Write width x height pixels (0xRRGGBB, row-major) to path as a PNG; false on failure.
bool WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<uint32_t>& pixels);
