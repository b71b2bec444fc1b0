// The text console (80x25 cells), the keyboard with PC conventions, the speaker and
// the clock. Texts are code page 437 bytes; the console is mirrored to standard
// output as UTF-8.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>

// ---- keyboard --------------------------------------------------------------

// Scan codes that follow a 0 from ReadKey.
enum ScanCodes {
  kScanF1 = 59,
  kScanF2,
  kScanF3,
  kScanF4,
  kScanF5,
  kScanF6,
  kScanF7,
  kScanF8,
  kScanF9,
  kScanF10,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanAltX = 45
};
constexpr char kKeyEnter = 13;
constexpr char kKeyEsc = 27;
constexpr char kKeyBackspace = 8;
constexpr char kKeyTab = 9;

// True when a key is waiting; does not consume it.
bool KeyPressed();
// Wait for a key and return it; an extended key gives 0 and then its scan code.
char ReadKey();

// One key press taken whole: a character key, or an extended key with its scan code.
struct KeyPress {
  char code = 0;     // the character; 0 for an extended key
  uint8_t scan = 0;  // the scan code of an extended key; 0 for a character key
  bool Extended() const { return code == 0; }
};
// Wait for a key press and take all of it: the 0 of an extended key and its scan code together,
// so that the scan code is never left over for the next read as a key of its own.
KeyPress ReadKeyPress();

// ---- speaker and clock -----------------------------------------------------

// Start a tone of the given frequency.
void Sound(unsigned hz);
// Stop the tone.
void NoSound();
// Wait ms milliseconds (real time in a window, program time headless).
void Delay(unsigned ms);
// Keep the screen as it is for ms milliseconds so that a message can be read; nothing is read
// from the keyboard, and keys typed meanwhile wait for the program's next read.
void HoldScreen(unsigned ms);
// A beep: a tone of hz for ms milliseconds, then silence.
void Beep(unsigned hz, unsigned ms);
// Milliseconds since the program started, monotonic (program time headless).
uint64_t ClockMs();

// ---- text console ----------------------------------------------------------

constexpr int kConsoleColumns = 80;
constexpr int kConsoleRows = 25;

struct ConsoleCell {
  uint8_t ch = ' ';
  uint8_t attr = 7;  // low nibble foreground, high nibble background
};

void ClrScr();
// Move the cursor; column and row counted from 1.
void GotoXY(int column, int row);
int WhereX();
int WhereY();
void TextColor(int color);
void TextBackground(int color);
// Write a text at the cursor (byte 7 sounds the bell, 13 and 10 move the cursor).
void Write(const std::string& text);
// Write a text and end the line.
void WriteLn(const std::string& text = "");
// A text as Write put it on the console: the cursor it started at (from 1) and its bytes
// (line ends included).
struct WrittenText {
  int column = 1;
  int row = 1;
  std::string text;
};
// Tell report about every text Write puts on the console from now on (an empty function:
// stop): how the layout tests see the texts of the text-mode screens.
void ReportWrittenTexts(std::function<void(const WrittenText&)> report);
// An integer right-aligned in width characters (no padding when width is 0).
std::string IntField(long value, int width = 0);
// A real in fixed point with the given decimals, right-aligned in width characters.
std::string FixedField(double value, int width, int decimals);
// A real in the console's scientific form, right-aligned in width characters.
std::string ScientificField(double value, int width = 0);

// Read one real from the console input (skipping blanks and line ends before it, asking
// for a new line with echo and Backspace editing when the typed line is used up).
// Returns false, consuming the bad token, when the text is not a number.
bool ReadReal(double& value);
// The same for a 16-bit integer.
bool ReadInteger(int16_t& value);
// Skip the rest of the current input line (asking for a line when none is pending).
void ReadLn();
// Read a whole line of text with echo and Backspace editing.
std::string ReadLine();

// Hand a console line written without its line end to standard output and the backend
// (done when input is read and when the program ends).
void FlushConsoleLine();
// Reset the console (cells, cursor, colours, pending input) for tests.
void ResetConsoleForTests();
// The short beep of the console bell (character 7).
constexpr unsigned kBellHz = 800;
constexpr unsigned kBellMs = 100;

// The cells of the console, row-major, for backends and tests.
const ConsoleCell* ConsoleCells();
int ConsoleCursorX();  // 1-based
int ConsoleCursorY();  // 1-based

// ---- number conversions shared with the graphics input boxes -------------------

// Read the decimal number at the start of [first, last) as std::from_chars does (no blanks,
// no '+', no hexadecimal); result_out_of_range, with value untouched, when it does not fit a
// double. The one floating-point text reader of the program, so that every build reads the
// same numbers.
std::from_chars_result DecimalToDouble(const char* first, const char* last, double& value);
// Convert a whole text to a real as the console reader does; false when it is not one.
bool ParseReal(const std::string& text, double& value);
// Convert a whole text to an integer; a value outside -32768..32767 is clamped;
// false when it is not an integer.
bool ParseInteger(const std::string& text, int16_t& value);
