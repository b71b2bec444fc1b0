// The help pager on any document, with a screen in memory and a key for every page: it shows
// every line the file holds eleven to a page and no page more, gives back the heap of its
// label, and leaves the viewport, colour and text settings as it found them.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "ui/help.h"

namespace {

const char* const kName = "pagine.doc";

bool SameViewport(const ViewPortType& a, const ViewPortType& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.clip == b.clip;
}

bool SameText(const TextSettingsType& a, const TextSettingsType& b) {
  return a.font == b.font && a.direction == b.direction && a.charsize == b.charsize &&
         a.horiz == b.horiz && a.vert == b.vert;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  if (RegisterBGIdriver(BuiltInDriverImage()) < 0) fuzz_support::Fail("no built-in driver");
  for (int font = TRIPLEX_FONT; font <= GOTHIC_FONT; ++font) {
    if (RegisterBGIfont(BuiltInFontImage(font)) < 0) fuzz_support::Fail("no built-in font");
  }
  int driver = VGA;
  int mode = VGAMED;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) fuzz_support::Fail("the graphics screen does not start");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz_support::WriteFile(kName, bytes);
  fuzz_support::FreshInput();
  // Every page wait gets a blank key: page on to the end of the document.
  fuzz_support::ExpectKeys(fuzz_support::WhenKeysRunOut::kTypeSpace);

  // The main window, as the help menu leaves it.
  SetViewPort(101, 51, 539, 229, true);
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, TOP_TEXT);
  SetColor(LIGHTCYAN);
  ViewPortType viewport;
  GetViewSettings(viewport);
  TextSettingsType text;
  GetTextSettings(text);
  const long heapBefore = HeapInUse();

  ShowDocument(kName, "Esempi Notevoli");

  const long lines = fuzz_support::CountTextLines(bytes);
  const long pages = static_cast<long>(fuzz_support::Io().keysRanOut);
  FUZZ_CHECK(pages == (lines + 10) / 11,
             std::to_string(lines) + " lines shown on " + std::to_string(pages) + " pages");
  FUZZ_CHECK(HeapInUse() == heapBefore, "the pager kept heap");
  FUZZ_CHECK(GetColor() == LIGHTCYAN, "the pager changed the colour");
  ViewPortType viewportAfter;
  GetViewSettings(viewportAfter);
  FUZZ_CHECK(SameViewport(viewport, viewportAfter), "the pager changed the viewport");
  TextSettingsType textAfter;
  GetTextSettings(textAfter);
  FUZZ_CHECK(SameText(text, textAfter), "the pager changed the text settings");
  ClearKeys();
  return 0;
}
