// Numbers with one decimal and motion laws as compact formulas.
#include "model/numtext.h"

#include <cmath>
#include <cstdio>

std::string RealText(double x) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%3.1f", x);
  return buffer;
}

std::string DecimalText(double x, int decimals) {
  char buffer[64];
  const char* format = std::fabs(x) >= 1e9 ? "%.*e" : "%.*f";
  std::snprintf(buffer, sizeof buffer, format, decimals, x);
  std::string text = buffer;
  // "-0.000": the sign of a value too small to show says nothing.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string CoefficientText(double x) {
  if (std::isfinite(x) && x == std::trunc(x)) {
    if (x == 0.0) return "0";  // no "-0" for a negative zero
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", x);
    return buffer;
  }
  return RealText(x);
}

namespace {

// "t squared" in code page 437.
const char* const kSquared = "t\xFD";

// One group of a formula: the whole text, or the text after an opening parenthesis.
// join() needs to know whether anything stands before it in the group.
class Group {
 public:
  Group& Term(double v, const std::string& body) {
    if (v == 0.0) return *this;
    if (v == 1.0) {
      text_ += body;
    } else if (v == -1.0) {
      text_ += "-" + body;
    } else {
      text_ += CoefficientText(v) + body;
    }
    return *this;
  }
  Group& Constant(double v) {
    if (v != 0.0) text_ += CoefficientText(v);
    return *this;
  }
  // A positive value needs its "+" once something stands before it; a negative one
  // brings its own "-".
  Group& Join(double v) {
    if (v > 0.0 && !text_.empty()) text_ += "+";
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
  std::string text_;
};

// The argument w*t + f of the four-parameter kinds.
std::string Inner(double w, double f) {
  return Group().Term(w, "t").Join(f).Constant(f).ZeroIfAll({w, f}).Text();
}

}  // namespace

void LawFormulaText(const MotionLaw& law, std::string& text) {
  const double p1 = law.p1, p2 = law.p2, p3 = law.p3, p4 = law.p4;
  const char* function = nullptr;
  switch (law.kind) {
    case 'L':
      text = Group().Term(p1, "t").Join(p2).Constant(p2).ZeroIfAll({p1, p2, p3, p4}).Text();
      return;
    case 'Q':
      text = Group()
                 .Term(p1, kSquared)
                 .Join(p2)
                 .Term(p2, "t")
                 .Join(p3)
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
      text = g.Join(p4).Constant(p4).ZeroIfAll({p3, p4}).Text();
      return;
    }
    default:
      return;  // an unknown kind leaves the text as it was
  }
  text = Group()
             .Term(p3, std::string(function) + Inner(p1, p2) + ")")
             .Join(p4)
             .Constant(p4)
             .ZeroIfAll({p3, p4})
             .Text();
}

std::string LawFormulaText(const MotionLaw& law) {
  std::string text;
  LawFormulaText(law, text);
  return text;
}
