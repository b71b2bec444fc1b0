#include "dialogs/typed_numbers.h"

#include <functional>
#include <string>

#include "platform/console.h"

namespace {

// Read one console line at the cursor with read until it gives its numbers: after a bad line
// the bell, that line blanked for blanks characters and the cursor back where it started, so
// that the answer is typed again in the same place. read stores nothing when it fails.
void ReadUntilGood(int blanks, const std::function<bool()>& read) {
  const int column = WhereX();
  const int row = WhereY();
  for (;;) {
    const bool ok = read();
    ReadLn();
    if (ok) return;
    Write("\a");
    GotoXY(column, row);
    Write(std::string(blanks, ' '));
    GotoXY(column, row);
  }
}

// A number's answer is blanked this wide, a point's (three numbers) less, as the forms show
// them.
constexpr int kNumberBlanks = 50;
constexpr int kPointBlanks = 35;

}  // namespace

void ReadRealAt(double& x) {
  ReadUntilGood(kNumberBlanks, [&x] {
    double value = 0.0;
    if (!ReadReal(value)) return false;
    x = value;
    return true;
  });
}

void ReadIntegerAt(int16_t& n) {
  ReadUntilGood(kNumberBlanks, [&n] {
    int16_t value = 0;
    if (!ReadInteger(value)) return false;
    n = value;
    return true;
  });
}

void ReadPointAt(double& x, double& y, double& z) {
  ReadUntilGood(kPointBlanks, [&] {
    double a = 0.0, b = 0.0, c = 0.0;
    if (!(ReadReal(a) && ReadReal(b) && ReadReal(c))) return false;
    x = a;
    y = b;
    z = c;
    return true;
  });
}
