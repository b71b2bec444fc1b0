// The 80x25 text console: cells in code page 437, a cursor, the bell, line input with
// echo and Backspace, and a number reader with the habits of a Pascal Read on the
// keyboard. Every line written is mirrored to standard output and to the backend.
#include "platform/console.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/backend.h"
#include "platform/cp437.h"

namespace {

// Longest line the line input takes, as the DOS keyboard buffer did.
constexpr size_t kMaxInputLine = 127;

struct ConsoleState {
  ConsoleCell cells[kConsoleColumns * kConsoleRows];
  int x = 1;
  int y = 1;
  uint8_t attr = 7;
  // The line being written, code page 437, until a line end or an input read hands it on.
  std::string pendingLine;
  bool pendingStarted = false;
  // The input line read last, and how much of it the number reader has used; `havePending`
  // is false once its line end was consumed too.
  std::string input;
  size_t inputPos = 0;
  bool haveInput = false;
  // While a line is typed its echo stays one line, not one line per key.
  bool inLineInput = false;

  ConsoleState() { Clear(); }
  void Clear() {
    for (ConsoleCell& cell : cells) cell = ConsoleCell{' ', attr};
    x = 1;
    y = 1;
  }
};

ConsoleState& Con() {
  static ConsoleState state;
  return state;
}

void EmitLine(const std::string& cp437, bool lineEnd) {
  std::string utf8 = Cp437ToUtf8(cp437);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  if (lineEnd) std::fputc('\n', stdout);
  std::fflush(stdout);
  CurrentBackend().ConsoleLine(utf8);
}

void ScrollUp() {
  ConsoleState& c = Con();
  std::memmove(c.cells, c.cells + kConsoleColumns,
               sizeof(ConsoleCell) * kConsoleColumns * (kConsoleRows - 1));
  for (int col = 0; col < kConsoleColumns; ++col) {
    c.cells[(kConsoleRows - 1) * kConsoleColumns + col] = ConsoleCell{' ', c.attr};
  }
}

void NewRow() {
  ConsoleState& c = Con();
  if (c.y < kConsoleRows) {
    ++c.y;
  } else {
    ScrollUp();
  }
}

void Bell() {
  Beep(kBellHz, kBellMs);
}

void PutByte(uint8_t b) {
  ConsoleState& c = Con();
  switch (b) {
    case 7:
      Bell();
      return;
    case 13:
      c.x = 1;
      return;
    case 10:
      EmitLine(c.pendingLine, true);
      c.pendingLine.clear();
      c.pendingStarted = false;
      NewRow();
      return;
    case 8:
      if (c.x > 1) --c.x;
      if (!c.pendingLine.empty()) c.pendingLine.pop_back();
      return;
    default:
      break;
  }
  c.cells[(c.y - 1) * kConsoleColumns + (c.x - 1)] = ConsoleCell{b, c.attr};
  c.pendingLine += static_cast<char>(b);
  c.pendingStarted = true;
  if (++c.x > kConsoleColumns) {
    c.x = 1;
    NewRow();
  }
}

// Read one line from the keyboard with echo; Backspace removes the last character,
// Enter ends the line (echoed as a line end). Extended keys and other controls are
// ignored, so an arrow never ends up inside a number.
std::string AskLine() {
  FlushConsoleLine();
  Con().inLineInput = true;
  std::string line;
  for (;;) {
    char key = ReadKey();
    uint8_t code = static_cast<uint8_t>(key);
    if (code == 0) {
      ReadKey();  // the scan code of an extended key
      continue;
    }
    if (code == static_cast<uint8_t>(kKeyEnter)) break;
    if (code == static_cast<uint8_t>(kKeyBackspace)) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
      continue;
    }
    if (code < 32) continue;
    if (line.size() >= kMaxInputLine) continue;
    line += key;
    Write(std::string(1, key));
  }
  Con().inLineInput = false;
  WriteLn();
  return line;
}

// Make sure some input is waiting, asking for a new line when the last one is used up.
void NeedInput() {
  ConsoleState& c = Con();
  if (!c.haveInput) {
    c.input = AskLine();
    c.inputPos = 0;
    c.haveInput = true;
  }
}

// The next blank-separated token, skipping blanks and line ends (asking for lines) first.
std::string NextToken() {
  ConsoleState& c = Con();
  for (;;) {
    NeedInput();
    while (c.inputPos < c.input.size() &&
           (c.input[c.inputPos] == ' ' || c.input[c.inputPos] == '\t')) {
      ++c.inputPos;
    }
    if (c.inputPos < c.input.size()) break;
    c.haveInput = false;  // the line end counts as a blank: go on with a new line
  }
  size_t start = c.inputPos;
  while (c.inputPos < c.input.size() && c.input[c.inputPos] != ' ' && c.input[c.inputPos] != '\t') {
    ++c.inputPos;
  }
  return c.input.substr(start, c.inputPos - start);
}

}  // namespace

void FlushConsoleLine() {
  ConsoleState& c = Con();
  if (c.inLineInput) return;
  if (!c.pendingStarted && c.pendingLine.empty()) return;
  EmitLine(c.pendingLine, true);
  c.pendingLine.clear();
  c.pendingStarted = false;
}

void ResetConsoleForTests() {
  ConsoleState& c = Con();
  c.pendingLine.clear();
  c.pendingStarted = false;
  c.input.clear();
  c.inputPos = 0;
  c.haveInput = false;
  c.attr = 7;
  c.Clear();
  MarkScreenDirty();
}

void ClrScr() {
  Con().Clear();
  MarkScreenDirty();
}

void GotoXY(int column, int row) {
  if (column < 1 || column > kConsoleColumns || row < 1 || row > kConsoleRows) return;
  Con().x = column;
  Con().y = row;
}

int WhereX() {
  return Con().x;
}
int WhereY() {
  return Con().y;
}

void TextColor(int color) {
  ConsoleState& c = Con();
  c.attr = static_cast<uint8_t>((c.attr & 0xF0) | (color & 0x0F));
}

void TextBackground(int color) {
  ConsoleState& c = Con();
  c.attr = static_cast<uint8_t>((c.attr & 0x0F) | ((color & 0x07) << 4));
}

namespace {

// Who is told about each text written (ReportWrittenTexts).
std::function<void(const WrittenText&)>& WriteReport() {
  static std::function<void(const WrittenText&)> report;
  return report;
}

}  // namespace

void Write(const std::string& text) {
  if (const auto& report = WriteReport()) report({Con().x, Con().y, text});
  for (char ch : text) PutByte(static_cast<uint8_t>(ch));
  MarkScreenDirty();
}

void ReportWrittenTexts(std::function<void(const WrittenText&)> report) {
  WriteReport() = std::move(report);
}

void WriteLn(const std::string& text) {
  Write(text + "\r\n");
}

bool ReadReal(double& value) {
  std::string token = NextToken();
  return ParseReal(token, value);
}

bool ReadInteger(int16_t& value) {
  std::string token = NextToken();
  return ParseInteger(token, value);
}

void ReadLn() {
  ConsoleState& c = Con();
  if (!c.haveInput) AskLine();
  c.haveInput = false;
  c.input.clear();
  c.inputPos = 0;
}

std::string ReadLine() {
  ConsoleState& c = Con();
  NeedInput();
  std::string rest = c.input.substr(c.inputPos);
  c.haveInput = false;
  c.input.clear();
  c.inputPos = 0;
  return rest;
}

const ConsoleCell* ConsoleCells() {
  return Con().cells;
}
int ConsoleCursorX() {
  return Con().x;
}
int ConsoleCursorY() {
  return Con().y;
}
