// Numbers with one decimal and motion laws as compact formulas.
#include "model/numtext.h"

#include <cmath>
#include <cstdio>

std::string RealText(double x) {
  return DecimalText(x, 1);
}

std::string DecimalText(double x, int decimals, double exponentFrom) {
  char buffer[64];
  const char* format = std::fabs(x) >= exponentFrom ? "%.*e" : "%.*f";
  std::snprintf(buffer, sizeof buffer, format, decimals, x);
  std::string text = buffer;
  // "-0.000": the sign of a value too small to show says nothing.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string WholeText(double x) {
  // An exponent without a decimal would say no more than its first digit.
  return DecimalText(x, std::fabs(x) < kPlainDigitsLimit ? 0 : 1);
}

std::string CoefficientText(double x) {
  const bool whole = std::fabs(x) < kCoefficientPlainLimit && x == std::trunc(x);
  return DecimalText(x, whole ? 0 : 1, kCoefficientPlainLimit);
}

namespace {

// "t squared" in code page 437.
const char* const kSquared = "t\xFD";

// One group of a formula: the whole text, or the text after an opening parenthesis.
// A piece needs a "+" only when something stands before it in the group.
class Group {
 public:
  Group& Term(double v, const std::string& body) {
    if (v == 0.0) return *this;
    if (v == 1.0) return Joined(body);
    if (v == -1.0) return Joined("-" + body);
    return Joined(CoefficientText(v) + body);
  }
  Group& Constant(double v) {
    if (v != 0.0) Joined(CoefficientText(v));
    return *this;
  }
  Group& Raw(const std::string& s) {
    text_ += s;
    return *this;
  }
  Group& ZeroIfAll(std::initializer_list<double> values) {
    for (double v : values) {
      if (v != 0.0) return *this;
    }
    text_ += "0";
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  // A piece after something in the group needs its "+", unless its number brings a "-" (a
  // negative value too small to show brings none: "t+0.0", never "t-0.0" or "t0.0").
  Group& Joined(const std::string& piece) {
    if (!text_.empty() && piece.front() != '-') text_ += "+";
    text_ += piece;
    return *this;
  }

  std::string text_;
};

// The argument w*t + f of the four-parameter kinds.
std::string Inner(double w, double f) {
  return Group().Term(w, "t").Constant(f).ZeroIfAll({w, f}).Text();
}

}  // namespace

void LawFormulaText(const MotionLaw& law, std::string& text) {
  const double p1 = law.p1, p2 = law.p2, p3 = law.p3, p4 = law.p4;
  const char* function = nullptr;
  switch (law.kind) {
    case 'L':
      text = Group().Term(p1, "t").Constant(p2).ZeroIfAll({p1, p2, p3, p4}).Text();
      return;
    case 'Q':
      text = Group()
                 .Term(p1, kSquared)

                 .Term(p2, "t")

                 .Constant(p3)
                 .ZeroIfAll({p1, p2, p3, p4})
                 .Text();
      return;
    case 'S':
      function = "sen(";
      break;
    case 'C':
      function = "cos(";
      break;
    case 'E':
      function = "esp(";
      break;
    case 'N':
      function = "ln(";
      break;
    case 'F': {
      Group g;
      if (p3 != 0.0) {
        const std::string numerator = p3 == 1.0 ? "1" : p3 == -1.0 ? "-1" : CoefficientText(p3);
        g.Raw(numerator + "/(" + Inner(p1, p2) + ")");
      }
      text = g.Constant(p4).ZeroIfAll({p3, p4}).Text();
      return;
    }
    default:
      return;  // an unknown kind leaves the text as it was
  }
  text = Group()
             .Term(p3, std::string(function) + Inner(p1, p2) + ")")

             .Constant(p4)
             .ZeroIfAll({p3, p4})
             .Text();
}

std::string LawFormulaText(const MotionLaw& law) {
  std::string text;
  LawFormulaText(law, text);
  return text;
}
