// The motion preview: six formulas, each whole and apart from the others, whatever the size of
// their coefficients.
#include "dialogs/previews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/archive.h"
#include "model/numtext.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class MotionPreviewTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    SetViewPort(101, 51, 539, 229, true);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  }
};

// Where a formula stands, in the main window's coordinates, and how far its line reaches.
struct Place {
  int x, y, right;
};

struct PreviewCase {
  const char* name;
  Motion motion;
  std::vector<std::string> formulas;  // x, y, z, precession, nutation, rotation
  std::vector<Place> places;
};

MotionLaw Law(char kind, double p1, double p2, double p3, double p4) {
  return {kind, p1, p2, p3, p4};
}

// The formulas of two columns, the origin's left of x = 270 and the angles' right of it.
const std::vector<Place> kTwoColumns = {{70, 90, 269},  {70, 110, 269},  {70, 130, 269},
                                        {270, 70, 438}, {270, 110, 438}, {270, 150, 438}};
// The formulas one below the other, each with the window's whole width.
const std::vector<Place> kOneColumn = {{70, 30, 438},  {70, 44, 438},  {70, 58, 438},
                                       {70, 108, 438}, {70, 136, 438}, {70, 164, 438}};

TEST_F(MotionPreviewTest, EveryFormulaIsShownWholeAndApart) {
  const double huge = 1.7e308;
  const PreviewCase cases[] = {
      {"formulas that fit their columns",
       {{Law('L', 2, 3, 0, 0), Law('S', 0.5, 0, -10, 25), Law('L', 0, 150, 0, 0),
         Law('L', 0.6, 0, 0, 0), Law('C', 1, -1, -1, 0), Law('F', 1, 1, 2.5, 3)}},
       {"2t+3", "-10sen(0.5t)+25", "150", "0.6t", "-cos(t-1)", "2.5/(t+1)+3"},
       kTwoColumns},
      {"a coefficient of 309 digits",
       {{Law('L', huge, 0, 0, 0), Law('L', 0, 0, 0, 0), Law('L', 0, 0, 0, 0), Law('L', 1, 0, 0, 0),
         Law('L', 0, 0, 0, 0), Law('L', 0, -huge, 0, 0)}},
       {"1.7e+308t", "0", "0", "t", "0", "-1.7e+308"},
       kTwoColumns},
      {"four long coefficients in one law",
       {{Law('S', -huge, -huge, -huge, -huge), Law('Q', -1234567.8, 999999.9, -1e9, 0),
         Law('L', 0, 0, 0, 0), Law('E', 2e6, 0.5, -3e7, 4e8), Law('F', -huge, huge, -huge, huge),
         Law('N', 12345.6, -0.04, 1, -999999)}},
       {"-1.7e+308sen(-1.7e+308t-1.7e+308)-1.7e+308", "-1.2e+06t\xFD+999999.9t-1.0e+09", "0",
        "-3.0e+07esp(2.0e+06t+0.5)+4.0e+08", "-1.7e+308/(-1.7e+308t+1.7e+308)+1.7e+308",
        "ln(12345.6t+0.0)-999999"},
       kOneColumn},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteMotion("prova.fct", c.motion).ok);
    ClearViewPort();
    ASSERT_TRUE(MotionPreview("prova.fct", "prova.fct").ok);
    const Page shot = Snapshot(0);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(c.formulas[i]);
      EXPECT_EQ(LawFormulaText(c.motion.laws[i]), c.formulas[i]);
      const Place& p = c.places[i];
      // The formula's line from where it starts to its column's end shows it alone.
      const Rect line{101 + p.x, 51 + p.y - 8, 101 + p.right, 51 + p.y};
      const int colour = i < 3 ? LIGHTGREEN : WHITE;
      EXPECT_EQ(RegionShowsText(shot, line, line.x1, line.y2, c.formulas[i],
                                {DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, colour, BLACK}),
                "");
    }
  }
}

}  // namespace
