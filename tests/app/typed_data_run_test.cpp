// Whole-program runs with a body and a motion typed in through the text-mode forms, saved
// at the end of the cycle and read back by the next run.
#include "support/program_run.h"

namespace {

using namespace kltest;

class TypedDataRun : public ProgramRun {};

// A tetrahedron: four vertices, edges from three of them.
const char* const kTetrahedronKeys =
    "line 4\n"
    "line 0 0 0\nline 10 0 0\nline 0 10 0\nline 0 0 10\n"
    "line 0 0 0\nline 3\nline 10 0 0\nline 0 10 0\nline 0 0 10\ntype n\n"
    "line 10 0 0\nline 2\nline 0 10 0\nline 0 0 10\ntype n\n"
    "line 0 10 0\nline 1\nline 0 0 10\ntype S\n";

// A mixed motion, typed angles first: precession 1t, nutation 0.5cos(t)+0.3, rotation
// sen(2t), x 0.5t^2, y 0, z 5.
const char* const kMotionKeys =
    "type l\nline 1\nline 0\n"
    "type c\nline 1\nline 0\nline 0.5\nline 0.3\n"
    "type s\nline 2\nline 0\nline 1\nline 0\n"
    "type q\nline 0.5\nline 0\nline 0\n"
    "type l\nline 0\nline 0\n"
    "type l\nline 0\nline 5\n";

// The views of an axonometric cycle, with a shot of each.
std::string AxonometricViews(const std::string& prefix) {
  std::string keys;
  for (const char* s : {"coordinates", "animation", "fixed_axode", "moving_axode", "fixed_polhode",
                        "moving_polhode"}) {
    // The drawings after the animation are built step by step: let them finish. The
    // animation is shot at its start, before the body has moved off the screen.
    const bool drawing = std::string(s) != "coordinates" && std::string(s) != "animation";
    keys += std::string(drawing ? "wait 20\n" : "") + "shot " + prefix + s + ".png\nkey Esc\n";
  }
  return keys;
}

std::string Line(const std::string& text) {
  return text + "\r\n";
}

TEST_F(TypedDataRun, TypedBodyAndMotionAreAnimatedSavedByteExactAndReadBack) {
  Seed({"centro.fct"});
  int code =
      Run(kPastTitle + MenuRow(4) +
          "type n\nkey Enter\n"  // new solid, the answer confirmed with Enter
          "type n\n"             // new motion
          "type a\nline 3\n" +
          "shot text_mode.png\n" + kTetrahedronKeys + kMotionKeys + "shot back_in_graphics.png\n" +
          MenuRow(5) + "type n\ntype n\n" + AxonometricViews("first_") +
          "type s\n"                 // Fine lavoro: yes
          "type s\nline giro\n"      // save the motion as giro.fct
          "type s\nline piramide\n"  // and the solid as piramide.dwg
          "key Enter\n");            // the closing page
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_EQ(ShotNamed("text_mode.png").height, 400) << "the forms run on the text console";
  EXPECT_EQ(ShotNamed("back_in_graphics.png").height, 350);
  EXPECT_GT(CountColour(ShotNamed("first_animation.png"), {0, 0, 639, 349}, WHITE), 50);

  const std::string zero = " 0.00000000000000E+0000";
  const std::string ten = " 1.00000000000000E+0001";
  auto point = [&](const std::string& x, const std::string& y, const std::string& z) {
    return Line(x + " " + y + " " + z);
  };
  // Vertices and links in the order of the lists: the last typed first.
  const std::string expectedSolid =
      Line("4") + point(zero, zero, ten) + point(zero, ten, zero) + point(ten, zero, zero) +
      point(zero, zero, zero) + Line("3") + Line("vertice") + point(zero, ten, zero) +
      Line("legami_") + Line("1") + point(zero, zero, ten) + Line("vertice") +
      point(ten, zero, zero) + Line("legami_") + Line("2") + point(zero, zero, ten) +
      point(zero, ten, zero) + Line("vertice") + point(zero, zero, zero) + Line("legami_") +
      Line("3") + point(zero, zero, ten) + point(zero, ten, zero) + point(ten, zero, zero);
  EXPECT_EQ(ReadWorkFile("piramide.dwg"), expectedSolid);

  const std::string expectedMotion =
      Line("Barx") + Line("At^2+Bt+C") + Line(" 5.00000000000000E-0001") + Line(zero) + Line(zero) +
      Line("Bary") + Line("At+B") + Line(zero) + Line(zero) + Line("Barz") + Line("At+B") +
      Line(zero) + Line(" 5.00000000000000E+0000") + Line("precessione") + Line("At+B") +
      Line(" 1.00000000000000E+0000") + Line(zero) + Line("nutazione") + Line("Acos(wt+f)+B") +
      Line(" 1.00000000000000E+0000") + Line(zero) + Line(" 5.00000000000000E-0001") +
      Line(" 3.00000000000000E-0001") + Line("rotazione") + Line("Asen(wt+f)+B") +
      Line(" 2.00000000000000E+0000") + Line(zero) + Line(" 1.00000000000000E+0000") + zero;
  EXPECT_EQ(ReadWorkFile("giro.fct"), expectedMotion);

  // The next run reads the two files back and shows the same pictures.
  code = Run(kPastTitle + MenuRow(4) +
             "type e\nkey Enter\nline piramide\ntype e\nline giro\ntype a\nline 3\n" + MenuRow(5) +
             "type n\ntype n\n" + AxonometricViews("second_") + "type s\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  for (const char* s : {"coordinates", "animation", "fixed_axode", "moving_axode", "fixed_polhode",
                        "moving_polhode"}) {
    EXPECT_TRUE(ShotNamed(std::string("first_") + s + ".png") ==
                ShotNamed(std::string("second_") + s + ".png"))
        << s;
  }
}

// Numbers that the shift to body coordinates and back would round: after two cycles the
// saved file holds exactly what was typed, and two vertices a millionth of a millionth
// apart beside one a million away stay two vertices with an edge between them.
TEST_F(TypedDataRun, TypedNumbersAreSavedAsTypedAfterTwoCycles) {
  Seed({"centro.fct"});
  const std::string solidKeys =
      "line 4\n"
      "line 0.1 0.2 0.3\nline 1e-12 0 0\nline 2e-12 0 0\nline 1000000 0 0\n"
      "line 1e-12 0 0\nline 1\nline 2e-12 0 0\ntype n\n"
      "line 0.1 0.2 0.3\nline 1\nline 1000000 0 0\ntype S\n";
  const std::string cycle = MenuRow(5) + "type n\ntype n\n" + AxonometricViews("");
  const int code = Run(kPastTitle + MenuRow(4) + "type n\nkey Enter\ntype n\ntype a\nline 3\n" +
                       solidKeys + kMotionKeys + cycle +
                       "type n\n"          // Fine lavoro: no
                       "type n\ntype n\n"  // keep both in memory only
                       + cycle +
                       "type s\n"              // Fine lavoro: yes
                       "type n\n"              // not the motion
                       "type s\nline punti\n"  // the solid as punti.dwg
                       "key Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  const std::string zero = " 0.00000000000000E+0000";
  auto point = [](const std::string& x, const std::string& y, const std::string& z) {
    return Line(x + " " + y + " " + z);
  };
  const std::string typed =
      point(" 1.00000000000000E-0001", " 2.00000000000000E-0001", " 3.00000000000000E-0001");
  const std::string near = point(" 1.00000000000000E-0012", zero, zero);
  const std::string nearer = point(" 2.00000000000000E-0012", zero, zero);
  const std::string far = point(" 1.00000000000000E+0006", zero, zero);
  EXPECT_EQ(ReadWorkFile("punti.dwg"), Line("4") + far + nearer + near + typed + Line("2") +
                                           Line("vertice") + near + Line("legami_") + Line("1") +
                                           nearer + Line("vertice") + typed + Line("legami_") +
                                           Line("1") + far);
}

}  // namespace
