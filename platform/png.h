// Pictures as PNG files: what the screen shows, and any RGB picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture that SaveScreenPng saves: its pixels (0xRRGGBB, row-major) and its size.
void ScreenShotPixels(std::vector<uint32_t>& pixels, int& width, int& height);
// Save the visual page (640x350, EGA palette) or the console (640x400) as a PNG; false on
// failure.
bool SaveScreenPng(const std::string& path);
// Write width x height pixels (0xRRGGBB, row-major) to path as a PNG; false on failure.
bool WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<uint32_t>& pixels);
