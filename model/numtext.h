// Numbers and motion laws as short texts for the screen.
#pragma once

#include <string>

#include "model/model.h"

// The magnitude from which numbers on the screen are written with an exponent.
constexpr double kPlainDigitsLimit = 1e9;
// The same for the coefficients of a formula: four of them must fit one line of the screen.
constexpr double kCoefficientPlainLimit = 1e6;
// A real rounded to the given decimals, without blanks and without a minus sign on a value
// that rounds to zero: (2, 3) -> "2.000", (-0.0004, 3) -> "0.000". A magnitude of
// exponentFrom or more, which fixed decimals would spell out digit by digit, is written with
// an exponent ("1.234e+12"). The one formatter of the numbers on the screen.
std::string DecimalText(double x, int decimals, double exponentFrom = kPlainDigitsLimit);
// A real rounded to one decimal: 2 -> "2.0", -12.345 -> "-12.3", -0.04 -> "0.0".
std::string RealText(double x);
// A real rounded to a whole number: 1.6 -> "2", -0.4 -> "0"; from a billion on with an
// exponent of one decimal, as RealText writes it ("1.0e+12").
std::string WholeText(double x);
// A coefficient of a formula: a whole number without decimals ("2", "-15"), any other real
// with one ("2.5"), and from a million on with an exponent of one decimal ("1.0e+06").
std::string CoefficientText(double x);
// The law as a compact formula in t ("3sen(2t)+1"; the square is code page 437); text
// is left as it was for a kind outside the seven.
void LawFormulaText(const MotionLaw& law, std::string& text);
// The formula of a law; "" for a kind outside the seven.
std::string LawFormulaText(const MotionLaw& law);
