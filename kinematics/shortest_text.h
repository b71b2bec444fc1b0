// The shortest decimal text of a double that reads back as the same double, for the curve
// tables, which write millions of them.
#pragma once

#include <cstddef>

// The room WriteShortest needs at out: its text is at most 24 characters, and it copies in
// whole blocks beyond the end it returns.
constexpr std::size_t kShortestTextRoom = 64;

// Write at out the text std::to_chars(out, out + room, value) writes: the fewest significant
// digits that read back as value (the nearest to it of those), in fixed or scientific notation,
// whichever is shorter, fixed on a tie ("0.03", "1e-05", "1234567", "1.5e+16", "-0", "inf");
// return the end of the text. out has kShortestTextRoom characters of room.
char* WriteShortest(char* out, double value);
