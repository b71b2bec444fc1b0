// Shared fixture of the widget and screen tests: a backend that records beeps and console
// lines and lets a test look at the screen whenever a key is awaited, a fresh graphics
// screen with the built-in driver and fonts, and screen comparisons.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/panels.h"

namespace widget_test {

// Thrown when a widget waits for a key that the test did not provide.
struct NoMoreKeys : std::runtime_error {
  NoMoreKeys() : std::runtime_error("a key was awaited that the test did not provide") {}
};

struct BeepRecord {
  unsigned hz;
  unsigned ms;
  bool operator==(const BeepRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BeepRecord& beep) {
  return out << beep.hz << " Hz " << beep.ms << " ms";
}

// What the recording backend saw.
struct Recording {
  bool hasDisplay = true;
  std::vector<BeepRecord> beeps;
  std::vector<std::string> consoleLines;
  // Called, first in first out, whenever input is awaited and no key is queued.
  std::deque<std::function<void()>> onWait;
  int waits = 0;
  // A key that arrives by itself once the clock reaches a time (0: none).
  uint64_t keyAtMs = 0;
  uint8_t keyAtCode = 0;
  uint64_t now = 0;
  unsigned tone = 0;
  uint64_t toneStart = 0;
};

class RecordingBackend : public Backend {
 public:
  explicit RecordingBackend(Recording& r) : r_(r) {}
  bool HasDisplay() override { return r_.hasDisplay; }
  void Present(ScreenMode) override {}
  // Input is awaited: a blocking read, or a poll (a blinking cursor) that found no key.
  void PumpInput(bool blocking) override {
    if (r_.keyAtMs != 0 && r_.now >= r_.keyAtMs) {
      r_.keyAtMs = 0;
      PushKey(r_.keyAtCode);
      return;
    }
    if (!r_.onWait.empty()) {
      ++r_.waits;
      polls_ = 0;
      auto next = std::move(r_.onWait.front());
      r_.onWait.pop_front();
      next();
      return;
    }
    // A poll loop that can never see a key would hang the test.
    if (blocking || ++polls_ > 1000000) throw NoMoreKeys();
  }
  uint64_t NowMs() override { return r_.now; }
  void Delay(unsigned ms) override { r_.now += ms; }
  void Tone(unsigned hz) override {
    if (hz == 0 && r_.tone != 0) {
      r_.beeps.push_back({r_.tone, static_cast<unsigned>(r_.now - r_.toneStart)});
    }
    r_.tone = hz;
    r_.toneStart = r_.now;
  }
  void ConsoleLine(const std::string& utf8) override { r_.consoleLines.push_back(utf8); }
  void Exit(int) override {}

 protected:
  Recording& r_;

 private:
  long polls_ = 0;
};

// Queue the bytes of a text as typed keys.
inline void Type(const std::string& text) {
  for (char c : text) PushKey(static_cast<uint8_t>(c));
}

inline Page Shot() {
  return PageData(0);
}

// Fill page 0 with every colour in small stripes so that any change shows.
inline void BusyScreen() {
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) PutPixel(x, y, (x / 3 + y * 5) % 16);
  }
}

inline int PixelOf(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// Number of pixels of a colour in the absolute rectangle.
inline int CountColour(const Page& page, const ScreenRect& r, int colour) {
  int count = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) count += PixelOf(page, x, y) == colour;
  }
  return count;
}

// The first differing pixel of two pages inside a rectangle, as text; empty when equal.
inline std::string FirstDifference(const Page& a, const Page& b,
                                   const ScreenRect& r = {0, 0, kScreenWidth - 1,
                                                          kScreenHeight - 1}) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (PixelOf(a, x, y) != PixelOf(b, x, y)) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) +
               "): " + std::to_string(PixelOf(a, x, y)) + " vs " + std::to_string(PixelOf(b, x, y));
      }
    }
  }
  return "";
}

// A text drawn the way a widget draws it, to compare a region of a shot against.
struct TextLook {
  int font = DEFAULT_FONT;
  int size = 1;
  int horiz = CENTER_TEXT;
  int vert = CENTER_TEXT;
  int colour = WHITE;
  int background = BLACK;
};

// Whether the rectangle r of shot shows exactly text at absolute (x, y) in that look over
// a plain background. Draws the reference on page 0, so call it after the widget is done.
inline std::string RegionShowsText(const Page& shot, const ScreenRect& r, int x, int y,
                                   const std::string& text, const TextLook& look) {
  SetActivePage(0);
  SetViewPort(r.x1, r.y1, r.x2, r.y2, true);
  SetFillStyle(SOLID_FILL, look.background);
  Bar(0, 0, r.x2 - r.x1, r.y2 - r.y1);
  SetTextStyle(look.font, HORIZ_DIR, look.size);
  SetTextJustify(look.horiz, look.vert);
  SetColor(look.colour);
  OutTextXY(x - r.x1, y - r.y1, text);
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  return FirstDifference(shot, PageData(0), r);
}

// A fresh program state: graphics on with the built-in driver and fonts, an empty keyboard,
// a new session and a full heap budget.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBackend(std::make_unique<RecordingBackend>(rec));
    while (KeysWaiting() > 0) ReadKey();
    ResetGraphicsForTests();
    ASSERT_GE(RegisterBGIdriver(BuiltInDriverImage()), 0);
    for (int font = TRIPLEX_FONT; font <= GOTHIC_FONT; ++font) {
      ASSERT_GE(RegisterBGIfont(BuiltInFontImage(font)), 0);
    }
    int driver = VGA;
    int mode = VGAMED;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    TheSession() = Session{};
    SetHeapBudget(kDefaultHeapBudget);
    heapBefore = HeapInUse();
  }
  void TearDown() override {
    while (KeysWaiting() > 0) ReadKey();
    SetBackend(nullptr);
  }

  // Queue an action for the next key wait.
  void OnWait(std::function<void()> action) { rec.onWait.push_back(std::move(action)); }
  // At the next key wait: remember the screen, then queue the keys.
  void ShotThenType(Page& shot, const std::string& keys) {
    OnWait([&shot, keys] {
      shot = Shot();
      Type(keys);
    });
  }

  Recording rec;
  long heapBefore = 0;
};

// A test that runs in its own empty working directory.
class FolderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    old_ = std::filesystem::current_path();
    char pattern[] = "/tmp/kl_ui_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    WidgetTest::TearDown();
  }
  // Create a file (and its folders) relative to the working directory.
  void MakeFile(const std::string& relative, const std::string& content = "x") {
    const std::filesystem::path path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  std::filesystem::path dir_;

 private:
  std::filesystem::path old_;
};

}  // namespace widget_test
