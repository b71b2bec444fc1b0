// Pictures as PNG files: what the screen shows, as 16-colour indexed pictures; and the pictures
// the program carries, read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_picture.h"

// Save what a screenshot shows (ShotPicture: the visual page, 640x350 in the colours the
// display shows, or the console, 640x400) as a PNG; false on failure.
bool SaveScreenPng(const std::string& path);
// A picture of palette indices as the bytes of an indexed PNG of its 16 colours, four bits a
// pixel; false when encoding failed.
bool EncodeIndexedPng(const ScreenPicture& picture, std::string& bytes);
// Write a picture of palette indices to path as an indexed PNG of its 16 colours: every pixel
// exactly, smaller and quicker to write than RGB; false on failure.
bool WriteIndexedPng(const std::string& path, const ScreenPicture& picture);
// The picture of PNG file bytes as RGBA, four bytes a pixel, row-major, without
// premultiplied alpha; false when the bytes are no PNG that libpng reads.
bool DecodePngRgba(const uint8_t* data, std::size_t size, std::vector<uint8_t>& rgba, int& width,
                   int& height);
