// KeyPressed and ReadKey over the keyboard queue that the backend fills.
#include <cctype>

#include "platform/backend.h"
#include "platform/console.h"

bool KeyPressed() {
  PresentScreen();
  if (KeysWaiting() == 0) CurrentBackend().PumpInput(false);
  return KeysWaiting() > 0;
}

char ReadKey() {
  // A prompt written just before the key is awaited counts as a line of its own.
  FlushConsoleLine();
  PresentScreen();
  uint8_t code = 0;
  while (!TakeKey(code)) {
    CurrentBackend().PumpInput(true);
    PresentScreen();
  }
  return static_cast<char>(code);
}

KeyPress ReadKeyPress() {
  KeyPress press;
  press.code = ReadKey();
  if (press.code == 0) press.scan = static_cast<uint8_t>(ReadKey());
  return press;
}

uint8_t AltScanCode(char letterOrDigit) {
  // Scan codes of the PC keyboard rows, top to bottom.
  static constexpr char kRowQ[] = "qwertyuiop";  // 16..25
  static constexpr char kRowA[] = "asdfghjkl";   // 30..38
  static constexpr char kRowZ[] = "zxcvbnm";     // 44..50
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letterOrDigit)));
  for (int i = 0; kRowQ[i] != 0; ++i)
    if (kRowQ[i] == c) return static_cast<uint8_t>(16 + i);
  for (int i = 0; kRowA[i] != 0; ++i)
    if (kRowA[i] == c) return static_cast<uint8_t>(30 + i);
  for (int i = 0; kRowZ[i] != 0; ++i)
    if (kRowZ[i] == c) return static_cast<uint8_t>(44 + i);
  // Alt with a digit gives 120 for 1 .. 128 for 9 and 129 for 0.
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  return 0;
}
