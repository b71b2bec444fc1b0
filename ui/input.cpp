#include "ui/input.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "ui/detail/input_box.h"
#include "ui/detail/settings.h"
#include "ui/panels.h"

using namespace ui_detail;

namespace {
// Where the text of an input box starts, in the box's inner coordinates.
constexpr int kFieldX = 241;
constexpr int kFieldY = 69;
}  // namespace

// Leaves the text left-justified and vertically centred, which the first BlinkCursor of the field
// relies on because it sets no justification itself. The prompt is drawn at the height of kFieldY,
// so the typed text lines up with it.
void ui_detail::DrawBoxTexts(const std::string& title, const std::string& prompt, int frameColor) {
  SetColor(frameColor);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, CENTER_TEXT);
  OutTextXY(225, 15, title);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, CENTER_TEXT);
  OutTextXY(10, 69, prompt);
}

std::string ui_detail::EditBoxField() {
  BlinkCursor(kFieldX, kFieldY);
  std::string text;
  LineEdit(kFieldX, kFieldY, text, WHITE);
  return text;
}

namespace {

// The reals of an input box are refused with a low beep, the integers with a high one.
constexpr unsigned kBadRealHz = 400;
constexpr unsigned kBadIntegerHz = 800;
constexpr unsigned kBadNumberMs = 40;

void DrawUnderscore(int x, int y, int color) {
  SetColor(color);
  OutTextXY(x, y, "_");
}

// One attempt: an empty field, the corner mark, the cursor and the editor.
std::string ReadField(int frameColor, int fillColor) {
  // These are screen coordinates, unlike kFieldX and kFieldY, which count from the box. Clearing
  // here removes the refused text before the next attempt.
  ClearArea(320, 182, 532, 195);
  CornerMark(579, 121, fillColor, frameColor);
  return EditBoxField();
}

// Run a number box until parse accepts the typed text.
template <typename Parse>
void RunNumberBox(const std::string& title, const std::string& prompt, int frameColor,
                  int fillColor, unsigned badHz, Parse parse) {
  DialogFrame frame = OpenDialog(kInputBoxGeometry, frameColor, fillColor);
  // Drawn once for all attempts, since ReadField clears only the field.
  DrawBoxTexts(title, prompt, frameColor);
  while (!parse(ReadField(frameColor, fillColor))) Beep(badHz, kBadNumberMs);
  CloseDialog(frame);
  ShowFreeMemory();
}

}  // namespace

// The underscore is drawn at least once even if a key is already waiting, and is painted black
// before returning so that a character can take its place.
void BlinkCursor(int x, int y) {
  const SavedColour colour;
  const SavedTextSettings text;
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  do {
    DrawUnderscore(x, y, WHITE);
    WaitOrKey(50);
    DrawUnderscore(x, y, BLACK);
    WaitOrKey(50);
  } while (!KeyPressed());
  DrawUnderscore(x, y, BLACK);
}

void LineEdit(int x, int y, std::string& text, int color) {
  const SavedColour oldColour;
  const SavedTextSettings oldText;
  SetTextJustify(LEFT_TEXT, CENTER_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetColor(color);

  EditSlot cells;
  cells.fill(kEmptyCell);
  int n = 0;
  int px = x;
  const int py = y;

  // An extended key is read whole, its 0 and its scan code together: its scan code is no
  // letter to type, and a full field must not leave it to answer whatever asks next.
  KeyPress press = ReadKeyPress();
  while (true) {
    const char key = press.code;
    const auto code = static_cast<uint8_t>(key);
    if (code == kKeyEnter) break;
    // A full field takes only Backspace; any other key ends the entry and is dropped.
    if (!(n < kEditCells || code == kKeyBackspace)) break;
    if (code < 32) {
      if (code == kKeyBackspace) {
        if (n >= 1) {
          cells[n - 1] = kEmptyCell;
          --n;
          px -= 8;
          ViewPortType viewport;
          GetViewSettings(viewport);
          ClearArea(viewport.x1 + px, viewport.y1 + py - 8, viewport.x1 + px + 8,
                    viewport.y1 + py + 4);
        }
      } else {
        Beep(500, 100);
      }
    } else {
      cells[n] = key;
      ++n;
      SetColor(color);
      OutTextXY(px, py, std::string(1, key));
      px += 8;
    }
    BlinkCursor(px, py);
    press = ReadKeyPress();
  }

  text.clear();
  for (char cell : cells) {
    if (cell != kEmptyCell) text.push_back(cell);
  }
}

void InputReal(const std::string& prompt, double& value, int frameColor, int fillColor) {
  RunNumberBox("Input Numero Reale", prompt, frameColor, fillColor, kBadRealHz,
               [&](const std::string& text) { return ParseReal(text, value); });
}

void InputInteger(const std::string& prompt, int16_t& value, int frameColor, int fillColor) {
  RunNumberBox("Input Numero Intero", prompt, frameColor, fillColor, kBadIntegerHz,
               [&](const std::string& text) { return ParseInteger(text, value); });
}

void InputPoint3D(const std::string& prompt, Vec3& point, int frameColor, int fillColor) {
  RunNumberBox("Input Punto 3d", prompt, frameColor, fillColor, kBadRealHz,
               [&](const std::string& text) { return ParsePoint3D(text, point); });
}

// position counts from 1 and is left on the next token, past any run of blanks. In "10  -2.5 3" it
// goes from 1 to 5 and then to 10, giving "10", "-2.5" and "3".
void NextToken(const PointCells& cells, std::string& token, int& position) {
  token.clear();
  while (position <= kPointCells && cells[position - 1] != ' ' &&
         cells[position - 1] != kEmptyCell) {
    token.push_back(cells[position - 1]);
    ++position;
  }
  while (position <= kPointCells && cells[position - 1] == ' ') ++position;
}

bool ParsePoint3D(const std::string& text, Vec3& point) {
  PointCells cells;
  cells.fill(kEmptyCell);
  // Text beyond kPointCells is cut off; in a shorter one the remaining empty cells end the last
  // token.
  for (int i = 0; i < kPointCells && i < static_cast<int>(text.size()); ++i) cells[i] = text[i];
  int position = 1;
  std::string x, y, z;
  NextToken(cells, x, position);
  NextToken(cells, y, position);
  NextToken(cells, z, position);
  // Parsed into a local point so that the caller's keeps its old coordinates unless all three are
  // accepted.
  Vec3 result;
  const bool okX = ParseReal(x, result.x);
  const bool okY = ParseReal(y, result.y);
  const bool okZ = ParseReal(z, result.z);
  if (!(okX && okY && okZ)) return false;
  point = result;
  return true;
}
