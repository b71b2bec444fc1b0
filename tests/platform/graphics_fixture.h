// A fresh graphics screen for each test (headless backend, built-in driver and fonts
// registered, graphics started) and helpers that look at the pixels of a page.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"

// An absolute rectangle of the screen, corners included.
struct Rect {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBackend(MakeHeadlessBackend(HeadlessOptions{}));
    ResetGraphicsForTests();
    ASSERT_GE(RegisterBGIdriver(BuiltInDriverImage()), 0);
    for (int font = 1; font <= 4; ++font) ASSERT_EQ(RegisterBGIfont(BuiltInFontImage(font)), font);
    int driver = DETECT;
    int mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
  }
  void TearDown() override {
    ResetGraphicsForTests();
    SetBackend(nullptr);
  }

  static Page Active() { return PageData(GetActivePage()); }
  static int At(const Page& page, int x, int y) { return page[y * kScreenWidth + x]; }

  // Pixels of the rectangle that have the colour.
  static int Count(const Page& page, const Rect& r, int color) {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) n += At(page, x, y) == color;
    return n;
  }
  static int Count(const Page& page, int color) {
    return Count(page, {0, 0, kScreenWidth - 1, kScreenHeight - 1}, color);
  }

  // The bounding box of the pixels that differ from `background`; nullopt when none do.
  static std::optional<Rect> Ink(const Page& page, int background = BLACK) {
    std::optional<Rect> box;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (At(page, x, y) == background) continue;
        if (!box) {
          box = Rect{x, y, x, y};
        } else {
          box->x1 = std::min(box->x1, x);
          box->y1 = std::min(box->y1, y);
          box->x2 = std::max(box->x2, x);
          box->y2 = std::max(box->y2, y);
        }
      }
    }
    return box;
  }

  // The first pixel outside `inside` where the pages differ, as text; empty when none.
  static std::string FirstChangeOutside(const Page& before, const Page& after, const Rect& inside) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (inside.Contains(x, y)) continue;
        if (At(before, x, y) != At(after, x, y)) {
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                 std::to_string(At(before, x, y)) + " -> " + std::to_string(At(after, x, y));
        }
      }
    }
    return "";
  }

  // Fill the active page with a recognisable pattern of all 16 colours.
  static void Scribble() {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) PutPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
  }
};
