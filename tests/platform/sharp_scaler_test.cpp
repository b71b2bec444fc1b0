// The window's sharp scaling on the processor: the look of a whole-number nearest-neighbour
// enlargement followed by one linear step, any part drawn alone as in the whole, and the part
// of the picture a change of the screen reaches.
#include "platform/shared/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A screen of 16 colours in a pattern where each pixel differs from its right and lower
// neighbours, with a distinct colour for each index.
ScreenPicture Pattern(int width, int height) {
  ScreenPicture p;
  p.width = width;
  p.height = height;
  p.indices.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.indices[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>((x + 3 * y) % 16);
    }
  }
  for (int i = 0; i < 16; ++i) {
    p.palette[static_cast<std::size_t>(i)] = static_cast<uint32_t>(i * 0x0F0000 + (15 - i) * 0x0F);
  }
  return p;
}

std::vector<uint32_t> DrawAll(const SharpScaler& scaler, const ScreenPicture& source) {
  std::vector<uint32_t> out(static_cast<std::size_t>(scaler.Width()) * scaler.Height());
  scaler.Draw(source, PixelRect{0, 0, scaler.Width(), scaler.Height()}, out.data(), scaler.Width());
  return out;
}

// The same look the long way: each source pixel repeated prescale times, then sampled
// linearly at the centres of the picture's pixels with edges clamped, as a texture unit does.
uint32_t Reference(const ScreenPicture& source, const ScreenLayout& layout, int x, int y) {
  const int w = source.width * layout.prescaleX, h = source.height * layout.prescaleY;
  const double u = (x + 0.5) * w / layout.width - 0.5;
  const double v = (y + 0.5) * h / layout.height - 0.5;
  const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
  const double fu = u - u0, fv = v - v0;
  auto texel = [&](int i, int j, int shift) {
    i = std::clamp(i, 0, w - 1) / layout.prescaleX;
    j = std::clamp(j, 0, h - 1) / layout.prescaleY;
    return static_cast<double>(
        (source.palette[source.indices[static_cast<std::size_t>(j) * source.width + i]] >> shift) &
        0xFF);
  };
  uint32_t rgb = 0;
  for (int shift : {16, 8, 0}) {
    const double top = texel(u0, v0, shift) * (1 - fu) + texel(u0 + 1, v0, shift) * fu;
    const double bottom = texel(u0, v0 + 1, shift) * (1 - fu) + texel(u0 + 1, v0 + 1, shift) * fu;
    rgb |= static_cast<uint32_t>(std::lround(top * (1 - fv) + bottom * fv)) << shift;
  }
  return rgb;
}

struct SizeCase {
  int width, height;  // of the window
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height;
}

class SharpScalerTest : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

// At every window size the picture is what the enlargement and the linear step give (to
// within the rounding of one step of 256 per channel).
TEST_P(SharpScalerTest, LooksLikeAWholeNumberEnlargementFollowedByOneLinearStep) {
  const ScreenPicture source = Pattern(64, 35);
  const ScreenLayout layout = ComputeScreenLayout(GetParam().width, GetParam().height, 64, 35);
  SharpScaler scaler;
  scaler.Configure(64, 35, layout);
  ASSERT_EQ(scaler.Width(), layout.width);
  ASSERT_EQ(scaler.Height(), layout.height);
  const std::vector<uint32_t> out = DrawAll(scaler, source);
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      const uint32_t got = out[static_cast<std::size_t>(y) * layout.width + x];
      const uint32_t want = Reference(source, layout, x, y);
      for (int shift : {16, 8, 0}) {
        ASSERT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) -
                           static_cast<int>((want >> shift) & 0xFF)),
                  2)
            << "pixel " << x << "," << y << ": " << std::hex << got << " for " << want;
      }
    }
  }
}

// Any part drawn alone is the same as that part of the whole, and a change of a rectangle of
// the screen changes the picture only inside the part Affected names.
TEST_P(SharpScalerTest, DrawsPartsAloneAndNamesThePartAChangeReaches) {
  const ScreenPicture before = Pattern(64, 35);
  const ScreenLayout layout = ComputeScreenLayout(GetParam().width, GetParam().height, 64, 35);
  SharpScaler scaler;
  scaler.Configure(64, 35, layout);
  const std::vector<uint32_t> whole = DrawAll(scaler, before);
  const PixelRect changes[] = {{0, 0, 1, 1},   {63, 34, 1, 1}, {10, 5, 7, 3},
                               {0, 17, 64, 1}, {31, 0, 1, 35}, {0, 0, 64, 35}};
  for (const PixelRect& change : changes) {
    SCOPED_TRACE(::testing::Message() << "change " << change.x << "," << change.y << " "
                                      << change.width << "x" << change.height);
    ScreenPicture after = before;
    for (int y = change.y; y < change.y + change.height; ++y) {
      for (int x = change.x; x < change.x + change.width; ++x) {
        uint8_t& index = after.indices[static_cast<std::size_t>(y) * 64 + x];
        index = static_cast<uint8_t>((index + 5) % 16);
      }
    }
    const PixelRect area = scaler.Affected(change);
    std::vector<uint32_t> partly = whole;
    scaler.Draw(after, area, partly.data(), scaler.Width());
    EXPECT_EQ(partly, DrawAll(scaler, after)) << "a change reaches outside the part named";
  }
  // A part drawn on its own, into a picture that holds nothing else.
  std::vector<uint32_t> alone(whole.size(), 0xABCDEF);
  const PixelRect part{layout.width / 3, layout.height / 4, layout.width / 3, layout.height / 2};
  scaler.Draw(before, part, alone.data(), scaler.Width());
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      const bool inside =
          x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
      const std::size_t i = static_cast<std::size_t>(y) * layout.width + x;
      ASSERT_EQ(alone[i], inside ? whole[i] : 0xABCDEFu) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, SharpScalerTest,
                         ::testing::Values(SizeCase{64, 48}, SizeCase{128, 96}, SizeCase{100, 75},
                                           SizeCase{333, 250}, SizeCase{1000, 600},
                                           SizeCase{50, 40}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// At the window size the program opens with (1120x840 for 640x350, 1.75 times across and
// 2.4 down) an edge between two colours is blended over one window pixel at most (a plain
// linear stretch smears it over two), and every screen column and row shows unblended
// somewhere: nothing is lost or smeared.
TEST(SharpScalerEdges, AreOneWindowPixelWideAtMostAndNoScreenPixelIsLost) {
  const ScreenLayout layout = ComputeScreenLayout(1120, 840, 640, 350);
  SharpScaler scaler;
  scaler.Configure(640, 350, layout);
  ScreenPicture stripes;
  stripes.width = 640;
  stripes.height = 350;
  stripes.indices.resize(640 * 350);
  stripes.palette[15] = 0xFFFFFF;
  // Stripes two screen pixels wide, across and then down: along each window row (column)
  // no two blended pixels follow each other.
  for (const bool across : {true, false}) {
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        stripes.indices[static_cast<std::size_t>(y) * 640 + x] =
            ((across ? x : y) / 2) % 2 ? 15 : 0;
      }
    }
    const std::vector<uint32_t> out = DrawAll(scaler, stripes);
    const int lines = across ? layout.height : layout.width;
    const int along = across ? layout.width : layout.height;
    for (int line = 0; line < lines; line += 7) {
      int blendedRun = 0;
      for (int i = 0; i < along; ++i) {
        const int x = across ? i : line, y = across ? line : i;
        const uint32_t p = out[static_cast<std::size_t>(y) * layout.width + x];
        blendedRun = (p == 0 || p == 0xFFFFFF) ? 0 : blendedRun + 1;
        ASSERT_LE(blendedRun, 1) << (across ? "across" : "down") << " at " << x << "," << y;
      }
    }
  }
  // A single white column (or row) of the screen shows pure white in some window pixel.
  for (int c = 0; c < 640; ++c) {
    ScreenPicture one = stripes;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x)
        one.indices[static_cast<std::size_t>(y) * 640 + x] = x == c ? 15 : 0;
    }
    std::vector<uint32_t> row(static_cast<std::size_t>(layout.width));
    scaler.Draw(one, PixelRect{0, 0, layout.width, 1}, row.data(), layout.width);
    ASSERT_NE(std::find(row.begin(), row.end(), 0xFFFFFFu), row.end()) << "column " << c;
  }
  for (int r = 0; r < 350; ++r) {
    ScreenPicture one = stripes;
    for (std::size_t i = 0; i < one.indices.size(); ++i)
      one.indices[i] = static_cast<int>(i / 640) == r ? 15 : 0;
    const PixelRect column{0, 0, 1, layout.height};
    std::vector<uint32_t> out1(static_cast<std::size_t>(layout.height));
    scaler.Draw(one, column, out1.data(), 1);
    ASSERT_NE(std::find(out1.begin(), out1.end(), 0xFFFFFFu), out1.end()) << "row " << r;
  }
}
