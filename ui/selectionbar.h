// The XOR highlight moved over the rows of a menu with the arrow keys.
#pragma once

#include <array>
#include <cstdint>

// Which of the ten rows of the tour menu may be chosen (non-zero: available).
using TourRowFlags = std::array<int16_t, 10>;

// Move a bar over rows firstRow..lastRow; key gets Esc, ';' (F1), '-' (Alt-X) or, for
// Enter, '0' + the row.
void SelectionBar(char& key, int x, int y, int width, int firstRow, int lastRow, int spacing,
                  int color);
// The tour variant: ends on Esc, or on Enter or a digit over an enabled row; key gets Esc, the
// digit typed, or for Enter the row's digit (row 10 gives '0').
void TourSelectionBar(char& key, int x, int y, int width, int firstRow, int lastRow, int spacing,
                      int color, const TourRowFlags& enabled);
