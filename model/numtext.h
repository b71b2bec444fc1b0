// Numbers and motion laws as short texts for the screen.
#pragma once

#include <string>

#include "model/model.h"

// A real rounded to one decimal, without blanks: 2 -> "2.0", -12.345 -> "-12.3".
std::string RealText(double x);
// A real rounded to the given decimals, without blanks and without a minus sign on a value
// that rounds to zero: (2, 3) -> "2.000", (-0.0004, 3) -> "0.000". A magnitude of a
// billion or more, which fixed decimals would spell out digit by digit, is written with an
// exponent ("1.234e+12").
std::string DecimalText(double x, int decimals);
// A whole number without decimals ("2", "-15"), any other real as RealText ("2.5").
std::string CoefficientText(double x);
// The law as a compact formula in t ("3sen(2t)+1"; the square is code page 437); text
// is left as it was for a kind outside the seven.
void LawFormulaText(const MotionLaw& law, std::string& text);
// The formula of a law; "" for a kind outside the seven.
std::string LawFormulaText(const MotionLaw& law);
