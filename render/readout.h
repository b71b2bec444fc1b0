// The numbers of an instant in a box over the animation: the time, the body origin, the
// angular velocity, the screw axis, the slide along it and the pitch.
#pragma once

#include <string>
#include <vector>

#include "kinematics/kinematics.h"

// Where the box stands on the page: in one of the four corners.
enum class ReadoutCorner { kTopRight, kTopLeft, kBottomRight, kBottomLeft };

// The lines of the box for the values of an instant, in code page 437, numbers with three
// decimals. For a translation (or an instant without rotation) the velocity and the words
// that no axis exists take the place of the axis. A law outside its domain at the instant is
// named ("x: fuori dominio") in place of the numbers made from it.
std::vector<std::string> ReadoutLines(const InstantValues& instant, bool translationOnly);
// The absolute rectangle the box of these lines takes in a corner.
void ReadoutRectangle(const std::vector<std::string>& lines, ReadoutCorner corner, int& x1, int& y1,
                      int& x2, int& y2);
// The corner where the box hides the fewest drawn pixels of a page (ties go to the top
// right, then top left, bottom right, bottom left).
ReadoutCorner QuietestCorner(const std::vector<std::string>& lines, int page);
// Draw the box with its lines in the corner, on the active page; every setting is kept.
void DrawReadout(const std::vector<std::string>& lines, ReadoutCorner corner);
