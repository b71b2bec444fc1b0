// Starting and stopping the graphics screen, the driver and font registrations and the
// loading of the driver and stroke-font files from the driver directory.
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/graphics_state.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace gfx {
namespace {

// Our driver and font files take a few KiB; anything far larger is no such file, and is
// not read into memory to find that out.
constexpr std::size_t kMaxGraphicsFile = 1024 * 1024;

// A file of the driver directory as bytes; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadDirectoryFile(const std::string& directory,
                                                      const std::string& name) {
  const std::string dosName = directory.empty() ? name : directory + "\\" + name;
  const std::optional<std::string> text = ReadWholeFile(dosName, kMaxGraphicsFile);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

// Both pages cleared and the drawing state as a fresh start has it.
void FreshScreen(GraphicsContext& g) {
  ResetDrawingState(g);
  for (Page& page : g.pages) page.fill(0);
  ClearFigures(g);
}

}  // namespace

const StrokeFont* EnsureStrokeFont(GraphicsContext& g, int font) {
  if (font < 1 || font > 4) return nullptr;
  StrokeFont& slot = g.fonts[font];
  if (slot.loaded) return &slot;
  const auto bytes = ReadDirectoryFile(g.driverDirectory, FontFileName(font));
  if (!bytes) return nullptr;
  auto data = ParseFont(bytes->data(), bytes->size());
  if (!data || data->number != font) return nullptr;
  slot.data = std::move(*data);
  slot.loaded = true;
  return &slot;
}

}  // namespace gfx

using gfx::Context;
using gfx::GraphicsContext;

void DetectGraph(int& driver, int& mode) {
  if (!CurrentBackend().HasDisplay()) {
    driver = grNotDetected;
    mode = 0;
    Context().result = grNotDetected;
    return;
  }
  // Our screen is a VGA; its detected mode is the one-page high mode, which callers
  // replace with the two-page VGAMED they need.
  driver = VGA;
  mode = VGAHI;
}

void InitGraph(int& driver, int& mode, const std::string& driverDirectory) {
  GraphicsContext& g = Context();
  if (driver == DETECT) DetectGraph(driver, mode);
  if (driver == grNotDetected || !CurrentBackend().HasDisplay()) {
    driver = grNotDetected;
    g.result = grNotDetected;
    return;
  }
  if (driver != EGA && driver != VGA) {
    driver = grInvalidDriver;
    g.result = grInvalidDriver;
    return;
  }
  g.driverDirectory = driverDirectory;
  if (!g.driverRegistered) {
    const auto bytes = gfx::ReadDirectoryFile(driverDirectory, kDriverFileName);
    if (!bytes) {
      driver = grFileNotFound;
      g.result = grFileNotFound;
      return;
    }
    auto data = gfx::ParseDriver(bytes->data(), bytes->size());
    if (!data) {
      driver = grInvalidDriver;
      g.result = grInvalidDriver;
      return;
    }
    g.driverData = *data;
    g.driverLoaded = true;
  }
  g.driver = driver;
  g.mode = driver == EGA ? EGAHI : mode;
  mode = g.mode;
  gfx::FreshScreen(g);
  g.graphicsOn = true;
  g.result = grOk;
  SetScreenMode(ScreenMode::Graphics);
  MarkScreenDirty();
}

int GraphResult() {
  GraphicsContext& g = Context();
  const int result = g.result;
  g.result = grOk;
  return result;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "Graphics not initialised (use InitGraph)";
    case grNotDetected:
      return "No graphics hardware detected";
    case grFileNotFound:
      return "Graphics driver file not found";
    case grInvalidDriver:
      return "Invalid graphics driver file";
    case grNoLoadMem:
      return "Not enough memory to load the driver";
    case grFontNotFound:
      return "Font file not found";
    case grInvalidFont:
      return "Invalid font file";
    case grError:
      return "Graphics error";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

void CloseGraph() {
  GraphicsContext& g = Context();
  const bool wasOn = g.graphicsOn;
  g.graphicsOn = false;
  // What was loaded from files goes; what was registered stays, as the program may
  // start graphics again.
  g.driverLoaded = false;
  for (gfx::StrokeFont& font : g.fonts) {
    if (!font.registered) font = gfx::StrokeFont{};
  }
  SetScreenMode(ScreenMode::Console);
  if (wasOn) MarkScreenDirty();
}

void RestoreCrtMode() {
  GraphicsContext& g = Context();
  g.graphicsOn = false;
  SetScreenMode(ScreenMode::Console);
  MarkScreenDirty();
}

int GetGraphMode() {
  return Context().mode;
}

void SetGraphMode(int mode) {
  GraphicsContext& g = Context();
  if (!g.driverRegistered && !g.driverLoaded) {
    g.result = grNoInitGraph;
    return;
  }
  g.mode = mode;
  gfx::FreshScreen(g);
  g.graphicsOn = true;
  g.result = grOk;
  SetScreenMode(ScreenMode::Graphics);
  MarkScreenDirty();
}

bool GraphicsActive() {
  return Context().graphicsOn;
}

int RegisterBGIdriver(const void* driverImage) {
  GraphicsContext& g = Context();
  const auto* image = static_cast<const uint8_t*>(driverImage);
  // The header is checked before anything else is read, so a wrong pointer to a
  // small block is refused without reading past its first bytes.
  if (!gfx::HasDriverHeader(image)) {
    g.result = grInvalidDriver;
    return grInvalidDriver;
  }
  auto data = gfx::ParseDriver(image, gfx::kDriverFileSize);
  if (!data) {
    g.result = grInvalidDriver;
    return grInvalidDriver;
  }
  g.registeredDriver = *data;
  g.driverRegistered = true;
  return VGA;
}

int RegisterBGIfont(const void* fontImage) {
  GraphicsContext& g = Context();
  const auto* image = static_cast<const uint8_t*>(fontImage);
  const size_t size = gfx::FontImageSize(image);
  auto data = size == 0 ? std::nullopt : gfx::ParseFont(image, size);
  if (!data) {
    g.result = grInvalidFont;
    return grInvalidFont;
  }
  const int number = data->number;
  g.fonts[number].data = std::move(*data);
  g.fonts[number].loaded = true;
  g.fonts[number].registered = true;
  return number;
}

void ResetGraphicsForTests() {
  GraphicsContext& g = Context();
  g = GraphicsContext{};
  SetScreenMode(ScreenMode::Console);
  MarkScreenDirty();
}
