// The screen as the screenshots show it, in RGB, for a backend that writes its PNG files
// itself.
#include <vector>

#include "platform/png.h"
#include "platform/screen_picture.h"

void ScreenShotPixels(std::vector<uint32_t>& rgb, int& width, int& height) {
  ScreenPicture picture;
  ShotPicture(picture);
  width = picture.width;
  height = picture.height;
  rgb.resize(picture.indices.size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = picture.palette[picture.indices[i] & 15];
}
