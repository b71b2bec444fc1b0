// Graphics-mode text entry: the 25-character line editor and the input boxes for a real,
// an integer and a three-dimensional point.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/model.h"

// Number of character cells of the line editor.
constexpr int kEditCells = 25;
// Code of an empty cell.
constexpr char kEmptyCell = 1;
// The cells of one line being edited.
using EditSlot = std::array<char, kEditCells>;

// Number of cells of the text that a point is read from.
constexpr int kPointCells = 23;
// The cells of a typed point; cells beyond the text hold kEmptyCell.
using PointCells = std::array<char, kPointCells>;

// Blink an underscore at (x, y) until a key is waiting; the key is not consumed.
void BlinkCursor(int x, int y);
// Read a line of at most 25 characters at (x, y) of the viewport, drawn in color. An extended
// key is one key: refused with a beep, or ending a full field, never typed as its scan code.
void LineEdit(int x, int y, std::string& text, int color);
// Ask for a real until a valid one is typed.
void InputReal(const std::string& prompt, double& value, int frameColor, int fillColor);
// Ask for an integer until a valid one is typed; values beyond 16 bits are clamped.
void InputInteger(const std::string& prompt, int16_t& value, int frameColor, int fillColor);
// Ask for three reals separated by blanks until all three are valid.
void InputPoint3D(const std::string& prompt, Vec3& point, int frameColor, int fillColor);
// The next blank-separated token from cell position (1-based), skipping the blanks after it.
void NextToken(const PointCells& cells, std::string& token, int& position);
// The point a typed text gives, as the point box reads it; false when it is refused.
bool ParsePoint3D(const std::string& text, Vec3& point);
