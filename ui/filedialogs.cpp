#include "ui/filedialogs.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/translation.h"
#include "ui/detail/input_box.h"
#include "ui/detail/settings.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/panels.h"

using namespace ui_detail;

namespace {

// A miss and an existing file are both answered with this beep.
constexpr unsigned kFileBeepHz = 600;
constexpr unsigned kFileBeepMs = 40;

// The listing offered after a miss covers most of the screen.
constexpr int kListX1 = 55, kListY1 = 50, kListX2 = 575, kListY2 = 220;

// Names on a listing page: 10 rows of 4 names, 130 pixels apart from x = 10 of the box.
constexpr int kListRows = 10;
constexpr int kListColumns = 4;
constexpr int kListLeft = 10;
constexpr int kListPitch = 130;
// Width of a character of the 8x8 font.
constexpr int kCharWidth = 8;

// The most characters of a name that keep a blank before the next column and, in the last
// column, stay inside a box whose inside is innerWidth pixels wide.
int ListedNameLength(int innerWidth) {
  const int lastColumn = kListLeft + kListPitch * (kListColumns - 1);
  return std::min(kListPitch / kCharWidth - 1, (innerWidth - lastColumn) / kCharWidth);
}

// A name as long as a column allows. A longer one loses the middle of its stem, marked by a
// "~", and keeps the start and the end of it with the extension, where names of a series
// differ ("esercizio_lungo_07.dwg" becomes "eserc~o_07.dwg").
std::string ListedName(const std::string& name, int length) {
  const auto room = static_cast<std::size_t>(length);
  if (name.size() <= room) return name;
  std::size_t point = name.rfind('.');
  // Without an extension that leaves room for a stem, the whole name is the stem.
  if (point == std::string::npos || point == 0 || name.size() - point + 3 > room) {
    point = name.size();
  }
  const std::size_t kept = room - 1 - (name.size() - point);
  const std::size_t head = (kept + 1) / 2;
  return name.substr(0, head) + "~" + name.substr(point - (kept - head));
}

// Whether a typed name names nothing: a file called only by its extension would be hidden.
bool NoName(const std::string& typed) {
  return typed.find_first_not_of(' ') == std::string::npos;
}

// Whether a typed name says where the file goes besides what it is called: a separator of
// either kind, a drive or a step up. A file to write takes a name, and stays in the working
// folder.
bool HasPath(const std::string& typed) {
  return typed.find_first_of("\\/:") != std::string::npos || typed.find("..") != std::string::npos;
}

}  // namespace

std::string UpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = UpKey(c);
  return upper;
}

void InputPath(const std::string& prompt, std::string& path, int frameColor, int fillColor) {
  DialogFrame frame = OpenDialog(kInputPathGeometry, frameColor, fillColor);
  DrawBoxTexts("Input Path", prompt, frameColor);
  ClearArea(328, 196, 540, 209);
  CornerMark(587, 135, LIGHTBLUE, LIGHTGRAY);
  path = EditBoxField();
  CloseDialog(frame);
  ShowFreeMemory();
}

void FileList(const std::string& mask, int x1, int y1, int x2, int y2) {
  std::string path;
  InputPath("Immetti albero di ricerca", path, GREEN, WHITE);

  DialogFrame frame = OpenDialog(FileListGeometry(x1, y1, x2, y2), LIGHTGREEN, BLACK);
  SetColor(LIGHTCYAN);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);

  // The path is taken as typed: without a final "\" its last part is a name prefix.
  const std::string pattern = path + mask;
  const int length = ListedNameLength(x2 - x1 - 3);
  SearchRec rec;
  bool ended = FindFirst(pattern, kArchiveAttr, rec) != 0;
  do {
    SetTextJustify(CENTER_TEXT, TOP_TEXT);
    OutTextXY((x2 - x1) / 2, 1, "Directory: " + pattern);
    SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
    int row = 1;
    int column = 0;
    while (!ended && row <= kListRows) {
      if (column >= kListColumns) {
        column = 0;
        ++row;
      }
      if (row > kListRows) {
        // The page is full and more names follow.
        ReadNonZeroKey();
        ClearViewPort();
      } else {
        OutTextXY(kListLeft + kListPitch * column, 15 + 14 * row, ListedName(rec.name, length));
        ++column;
        ended = FindNext(rec) != 0;
      }
    }
  } while (!ended);
  ReadNonZeroKey();

  CloseDialog(frame);
  ShowFreeMemory();
}

void InputExistingFile(const std::string& prompt, const std::string& title, const std::string& ext,
                       std::string& name, int frameColor, int fillColor) {
  DialogFrame frame = OpenDialog(kInputBoxGeometry, frameColor, fillColor);
  while (true) {
    DrawBoxTexts(title, prompt, frameColor);
    ClearArea(320, 182, 532, 195);
    CornerMark(579, 121, fillColor, frameColor);
    name = EditBoxField() + ext;
    if (FileFound(name)) break;
    Beep(kFileBeepHz, kFileBeepMs);
    const char answer = MessageBox("Non trovo " + UpperCase(name) + ", vuoi vedere lista ?(S/N) ");
    if (answer == 'S') {
      // The listing and the input box never share the screen.
      CloseDialog(frame);
      FileList("*" + ext, kListX1, kListY1, kListX2, kListY2);
      frame = OpenDialog(kInputBoxGeometry, frameColor, fillColor);
    }
  }
  CloseDialog(frame);
  ShowFreeMemory();
}

void InputNewFile(const std::string& prompt, const std::string& title, const std::string& ext,
                  std::string& name, int frameColor, int fillColor) {
  DialogFrame frame = OpenDialog(kInputBoxGeometry, frameColor, fillColor);
  DrawBoxTexts(title, prompt, frameColor);
  while (true) {
    CornerMark(579, 121, fillColor, frameColor);
    ClearArea(320, 182, 532, 195);
    const std::string typed = EditBoxField();
    if (NoName(typed)) {
      // Nothing is saved under no name: the field is asked again.
      Beep(kFileBeepHz, kFileBeepMs);
      continue;
    }
    if (HasPath(typed)) {
      Beep(kFileBeepHz, kFileBeepMs);
      MessageBox(Tr("Solo un nome, senza percorso: niente \\ / : .."));
      continue;
    }
    name = typed + ext;
    if (!FileFound(name)) break;
    Beep(kFileBeepHz, kFileBeepMs);
    if (MessageBox(UpperCase(name) + " gi\x85 presente,sovrascrivo ?(S/N) ") == 'S') break;
  }
  CloseDialog(frame);
  ShowFreeMemory();
}
