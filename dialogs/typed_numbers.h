// The numbers the text-mode forms read from the console: each from the line at the cursor,
// typed again in the same place after a line that does not give it.
#pragma once

#include <cstdint>

// Read one real, retyping in place after a bad number.
void ReadRealAt(double& x);
// Read one integer, retyping in place after a bad number.
void ReadIntegerAt(int16_t& n);
// Read three reals from one keyboard line, retyping in place after an error.
void ReadPointAt(double& x, double& y, double& z);
