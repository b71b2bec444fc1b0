// Numbers with one decimal and the compact formulas of the laws.
#include "model/numtext.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
  double x;
  const char* real;
  const char* coefficient;
};

TEST(NumberText, OneDecimalAndWholeNumbers) {
  const NumberCase cases[] = {
      {2, "2.0", "2"},
      {-12.345, "-12.3", "-12.3"},
      {0, "0.0", "0"},
      {2.5, "2.5", "2.5"},
      {-0.3, "-0.3", "-0.3"},
      {-15, "-15.0", "-15"},
      {2.0000001, "2.0", "2.0"},  // a fractional part, however small
      {100000, "100000.0", "100000"},
      {999999, "999999.0", "999999"},
      {-999999.94, "-999999.9", "-999999.9"},
      // An exponent for a coefficient from a million on, for any number from a billion on: a
      // coefficient of 309 digits fits no formula.
      {1e6, "1000000.0", "1.0e+06"},
      {999999999, "999999999.0", "1.0e+09"},
      {1e9, "1.0e+09", "1.0e+09"},
      {1e20, "1.0e+20", "1.0e+20"},
      {-1.7e308, "-1.7e+308", "-1.7e+308"},
      {0.96, "1.0", "1.0"},
      // What rounds to zero has no sign.
      {-0.04, "0.0", "0.0"},
      {-0.0, "0.0", "0"},
      {-1e-300, "0.0", "0.0"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(RealText(c.x), c.real) << c.x;
    EXPECT_EQ(CoefficientText(c.x), c.coefficient) << c.x;
  }
}

TEST(NumberText, WholeNumbersForTheCoordinateLabels) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {1.6, "2"}, {-2, "-2"},           {-0.4, "0"},      {-0.0, "0"},
      {2.5, "2"}, {-123456, "-123456"}, {1e9, "1.0e+09"}, {-2.5e15, "-2.5e+15"},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeText(c.x), c.text) << c.x;
}

TEST(NumberText, ThreeDecimalsForTheReadout) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {2, "2.000"},
      {-12.34567, "-12.346"},
      {0.0005, "0.001"},   // rounded half away in binary: 0.0005 is a little above
      {-0.0004, "0.000"},  // no sign on what rounds to zero
      {-0.0, "0.000"},
      {-1e-17, "0.000"},  // the noise of a computed zero
      {999999999.9994, "999999999.999"},
      {1234567890123.0, "1.235e+12"},  // not thirteen digits and three decimals
      {-2.5e15, "-2.500e+15"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.x, 3), c.text) << c.x;
}

struct FormulaCase {
  MotionLaw law;
  const char* text;
};

TEST(FormulaText, WorkedExamples) {
  const FormulaCase cases[] = {
      {{'L', 2, 3, 0, 0}, "2t+3"},
      {{'L', 1, -1, 0, 0}, "t-1"},
      {{'L', -1, 0, 0, 0}, "-t"},
      {{'L', 0, 0, 0, 0}, "0"},
      {{'L', 0.5, 2, 0, 0}, "0.5t+2"},
      {{'Q', 1, -2, 1, 0}, "t\xFD-2t+1"},
      {{'Q', 3, 0, 5, 0}, "3t\xFD+5"},
      {{'Q', 0, 0, -4, 0}, "-4"},
      {{'S', 2, 0, 3, 1}, "3sen(2t)+1"},
      {{'S', 1, 1.5, 1, 0}, "sen(t+1.5)"},
      {{'S', 0, 0, 2, 0}, "2sen(0)"},
      {{'S', 5, 1, 0, 2}, "2"},
      {{'C', 1, -1, -1, 0}, "-cos(t-1)"},
      {{'E', -0.5, 0, 1, 0}, "esp(-0.5t)"},
      {{'N', 1, 0, 2, -1}, "2ln(t)-1"},
      {{'F', 1, 1, 1, 0}, "1/(t+1)"},
      {{'F', 1, 1, -1, 0}, "-1/(t+1)"},
      {{'F', 2, 0, 2.5, 3}, "2.5/(2t)+3"},
      // Further cases: zero tests over all stored reals, joins inside and after groups.
      {{'L', 0, 0, 7, 0}, ""},
      {{'Q', 0, 0, 0, 1}, ""},
      {{'Q', 0, 2, 0, 0}, "2t"},
      {{'Q', -1, 0, 0, 0}, "-t\xFD"},
      {{'S', 0, 0, 0, 0}, "0"},
      {{'C', 0, 3, 1, -2}, "cos(3)-2"},
      {{'F', 0, 0, 0, 0}, "0"},
      {{'F', 0, 0, 0, 4}, "4"},
      {{'F', -1, 0, 2.0000001, 0}, "2.0/(-t)"},
      {{'N', 1, 2, 100000, 0.5}, "100000ln(t+2)+0.5"},
      // A negative coefficient too small to show is joined as a number without a sign.
      {{'L', -0.04, 0, 0, 0}, "0.0t"},
      {{'L', 1, -0.04, 0, 0}, "t+0.0"},
      {{'Q', 1, -0.04, 1, 0}, "t\xFD+0.0t+1"},
      {{'S', 1, -0.04, -0.04, -0.04}, "0.0sen(t+0.0)+0.0"},
      {{'F', -0.04, 1, 1, -0.04}, "1/(0.0t+1)+0.0"},
      {{'L', 1.7e308, -2e12, 0, 0}, "1.7e+308t-2.0e+12"},
  };
  for (const FormulaCase& c : cases) {
    EXPECT_EQ(LawFormulaText(c.law), c.text)
        << c.law.kind << " " << c.law.p1 << " " << c.law.p2 << " " << c.law.p3 << " " << c.law.p4;
  }
}

TEST(FormulaText, UnknownKindLeavesTheTextAsItWas) {
  std::string text = "previous";
  LawFormulaText(MotionLaw{'X', 1, 2, 3, 4}, text);
  EXPECT_EQ(text, "previous");
  LawFormulaText(MotionLaw{'L', 1, 2, 0, 0}, text);
  EXPECT_EQ(text, "t+2");
}

}  // namespace
