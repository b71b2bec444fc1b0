// The bitmap glyphs: the 8x8 font of the driver in use and the 8x16 console glyphs
// of the built-in driver image.
#include "platform/fonts.h"

#include "platform/detail/graphics_state.h"

namespace {

// The built-in driver decoded once; the build always generates a valid image.
const gfx::DriverData& BuiltInDriver() {
  static const gfx::DriverData data = [] {
    auto parsed = gfx::ParseDriver(BuiltInDriverImage(), gfx::kDriverFileSize);
    return parsed ? *parsed : gfx::DriverData{};
  }();
  return data;
}

}  // namespace

const uint8_t* ConsoleGlyph8x16(uint8_t code) {
  return &BuiltInDriver().font8x16[code * 16u];
}

const uint8_t* BitmapGlyph8x8(uint8_t code) {
  const gfx::GraphicsContext& g = gfx::Context();
  // InitGraph uses the registered driver when there is one, else the file it read;
  // before either, the glyphs of the built-in image serve.
  if (g.driverRegistered) return &g.registeredDriver.font8x8[code * 8u];
  if (g.driverLoaded) return &g.driverData.font8x8[code * 8u];
  return &BuiltInDriver().font8x8[code * 8u];
}
