#include "dialogs/motion_entry.h"

#include <string>

#include "dialogs/detail/dialog_text.h"
#include "dialogs/typed_numbers.h"
#include "kinematics/kinematics.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "ui/help.h"

namespace {

constexpr int kGrey = 7;
constexpr int kWhite = 15;

// The formula of a kind as the form shows it (code page 437).
std::string FormulaOf(char kind) {
  switch (kind) {
    case 'L':
      return "At+B";
    case 'Q':
      return Utf8ToCp437("αt²+ßt+σ");
    case 'S':
      return Utf8ToCp437("αsen(wt+f)+ß");
    case 'C':
      return Utf8ToCp437("αcos(wt+f)+ß");
    case 'E':
      return Utf8ToCp437("αexp(Θt+σ)+ß");
    case 'N':
      return Utf8ToCp437("αln(wt+f)+ß");
    default:
      return Utf8ToCp437("α/(wt+f)+ß");
  }
}

// One menu line: the key letter in white, the rest of the word in grey.
void MenuLine(const std::string& before, char key, const std::string& after) {
  Write(before);
  TextColor(kWhite);
  Write(std::string(1, key));
  TextColor(kGrey);
  WriteLn(after);
}

void AskParameter(const std::string& utf8Name, double& value) {
  Write(Utf8ToCp437("Immettere " + utf8Name + " :"));
  ReadRealAt(value);
}

}  // namespace

void EnterLaw(LawKind& kind, double& p1, double& p2, double& p3, double& p4) {
  WriteLn("Funzioni disponibili :");
  MenuLine("", 'L', "ineare");
  MenuLine("", 'Q', "uadratica");
  MenuLine("", 'F', "razionaria");
  MenuLine("", 'S', "eno");
  MenuLine("", 'C', "oseno");
  MenuLine("", 'E', "sponenziale");
  MenuLine("Logaritmica ", 'N', "aturale");
  WriteLn();
  Write("Immettere scelta :");

  const int column = WhereX();
  const int row = WhereY();
  char choice = 0;
  for (;;) {
    choice = ReadOneKey();
    // An extended key is no letter: a blank stands for it until the bell blanks it out.
    Write(std::string(1, choice == 0 ? ' ' : choice));
    WriteLn();
    if (IsLawKind(choice)) break;
    Write("\a");
    GotoXY(column, row);
    Write(std::string(5, ' '));
    GotoXY(column, row);
  }
  kind = choice;

  WriteLn();
  Write("Variazione :");
  TextColor(kWhite);
  WriteLn(Utf8ToCp437("ƒ(t)=") + FormulaOf(choice));
  TextColor(kGrey);

  switch (choice) {
    case 'L':
      AskParameter("A", p1);
      AskParameter("B", p2);
      p3 = 0.0;
      p4 = 0.0;
      break;
    case 'Q':
      AskParameter("α", p1);
      AskParameter("ß", p2);
      AskParameter("σ", p3);
      p4 = 0.0;
      break;
    case 'E':
      AskParameter("Θ", p1);
      AskParameter("σ", p2);
      AskParameter("α", p3);
      AskParameter("ß", p4);
      break;
    default:
      AskParameter("w", p1);
      AskParameter("f", p2);
      AskParameter("α", p3);
      AskParameter("ß", p4);
      break;
  }
}

void EnterMotion(Motion& motion) {
  // The angles are asked first: they are what a student thinks of first in a rigid
  // motion; the laws are still stored in the order x, y, z, precession, nutation, rotation.
  struct Step {
    const char* heading;
    int law;
  };
  static const Step kSteps[] = {
      {"Introdurre legge di variazione dell' angolo di precessione", kLawPrecession},
      {"Introdurre legge di variazione dell' angolo di nutazione", kLawNutation},
      {"Introdurre legge di variazione dell' angolo di rotazione propria", kLawRotation},
      {"Introdurre legge di variazione dell' ascissa del baricentro", kLawX},
      {"Introdurre legge di variazione dell' ordinata del baricentro", kLawY},
      {"Introdurre legge di variazione della quota del baricentro", kLawZ},
  };
  ClrScr();
  for (const Step& step : kSteps) {
    TextColor(kWhite);
    WriteLn(step.heading);
    TextColor(kGrey);
    MotionLaw& law = motion.laws[step.law];
    EnterLaw(law.kind, law.p1, law.p2, law.p3, law.p4);
    ClrScr();
  }
}
