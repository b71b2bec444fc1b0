/*
 * Plays whole visits to SelectParameters and checks the Session it leaves, the pages shown on the
 * way and the bells. The questions come in a set order: the solid, the motion, the view letter,
 * then a scale or, in perspective, a distance and a height. One scripted string often answers
 * several of them, so a wrong letter shifts all that follow. Names already in the Session turn the
 * first two questions into confirm, modify or view. Files the dialog is to open are written to the
 * test folder first.
 */
#include "dialogs/parameters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class ParametersTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    fake.pollsPerStep = FakeIo::kPollLoop;
    SetViewPort(101, 51, 539, 229, true);
    s = Session{};
  }
  void Run() { SelectParameters(s); }
  Session s;
};

TEST_F(ParametersTest, FirstRunAsksBothFilesTheViewAndARefusedThenValidScale) {
  // One x is enough as content, because the test only picks these files and previews neither.
  folder.Write("cubo.dwg", "x");
  folder.Write("giro.fct", "x");
  // Solid: "e", a discarded line up to Enter, the file name. Motion: "e" and its name.
  fake.OnWait([] {
    Type("e");
    Type("qualcosa\r");
    Type("cubo\r");
    Type("e");
    Type("giro\r");
    Type("z");      // not a view letter: axonometric
    Type("8\r\r");  // too large, box closed
    Type("0\r\r");  // absurd
    Type("7\r");
  });
  Run();
  // The typed name had no extension; the dialog adds .dwg for a solid and .fct for a motion.
  EXPECT_EQ(s.solidName, "cubo.dwg");
  EXPECT_EQ(s.motionName, "giro.fct");
  EXPECT_EQ(s.solidChoice, DataChoice::kFromFile);
  EXPECT_EQ(s.motionChoice, DataChoice::kFromFile);
  EXPECT_TRUE(s.solidStored);
  EXPECT_TRUE(s.motionStored);
  EXPECT_EQ(s.view.viewMode, 'A');
  EXPECT_EQ(s.view.scale, 7);
  EXPECT_EQ(fake.beeps, (std::vector<ToneHeard>{{600, 100}, {600, 100}}));
  EXPECT_EQ(KeysWaiting(), 0);
}

// A scale beyond 16 bits reaches the range check clamped, never wrapped into the range
// (65539 must not become 3).
TEST_F(ParametersTest, ScaleOutOfRangeIsAnsweredByItsWarning) {
  // Cut to 16 bits, -65535 would become 1, which is a valid scale, so only a clamped value gives
  // its warning.
  const struct {
    const char* typed;
    const char* warning;
  } cases[] = {
      {"8", "Scala troppo grande"},     {"70000", "Scala troppo grande"},
      {"65539", "Scala troppo grande"}, {"0", "Scala assurda"},
      {"-70000", "Scala assurda"},      {"-65535", "Scala assurda"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    s = Session{};
    fake.beeps.clear();
    SetViewPort(101, 51, 539, 229, true);
    const std::string typed = c.typed;
    // New solid with its Enter, new motion, view l, then the scale under test. The next action's
    // first Enter closes the warning, and 3 is the scale that passes.
    fake.OnWait([typed] { Type("n\rnl" + typed + "\r"); });
    Page warning{};
    ShotThenType(warning, "\r3\r");
    Run();
    // An action left over means the dialog never waited at the warning. It is dropped so that it
    // cannot run in the next case, when its page no longer exists.
    EXPECT_TRUE(fake.script.empty()) << "the warning was not shown";
    fake.script.clear();
    EXPECT_EQ(s.view.scale, 3);
    EXPECT_EQ(fake.beeps.size(), 1u);
    EXPECT_EQ(KeysWaiting(), 0);
    EXPECT_EQ(RegionShowsText(warning, {102, 262, 538, 271}, 322, 267, c.warning,
                              {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED}),
              "");
  }
}

TEST_F(ParametersTest, NewDataAndPerspectiveRefusesANonPositiveDistance) {
  s.view.scale = 5;
  // "n", then letters that must be swallowed by the line read before Enter; if they were
  // not, "a" would answer the motion question.
  fake.OnWait([] { Type("nab\rNp0\r\r0.1\r-5\r"); });
  Run();
  EXPECT_EQ(s.solidChoice, DataChoice::kTyped);
  EXPECT_EQ(s.motionChoice, DataChoice::kTyped);
  EXPECT_FALSE(s.solidStored);
  EXPECT_FALSE(s.motionStored);
  EXPECT_EQ(s.view.viewMode, 'P');
  EXPECT_DOUBLE_EQ(s.view.screenDistance, 0.1);
  EXPECT_DOUBLE_EQ(s.view.observerHeight, -5);
  EXPECT_EQ(s.view.scale, 5);  // not asked in perspective
  EXPECT_EQ(fake.beeps.size(), 1u);
  EXPECT_EQ(KeysWaiting(), 0);
}

// The solid's N/E answer waits for Enter: the strip says so while it waits, and shows the
// dialog's own line again once Enter came.
TEST_F(ParametersTest, AfterTheSolidAnswerTheStripAsksForEnter) {
  fake.OnWait([] { Type("n"); });
  Page waiting{}, confirmed{};
  // The second wait falls between the letter and its Enter, the third on the motion question, so
  // the two pages show the strip before and after Enter.
  ShotThenType(waiting, "\r");
  ShotThenType(confirmed, "nl3\r");
  Run();
  EXPECT_EQ(s.solidChoice, DataChoice::kTyped);
  const Rect strip{82, 282, 558, 328};
  EXPECT_EQ(RegionShowsText(waiting, strip, 321, 301, "Premere Invio per continuare",
                            {TRIPLEX_FONT, 3, CENTER_TEXT, CENTER_TEXT, YELLOW, BLACK}),
            "");
  EXPECT_EQ(RegionShowsText(confirmed, strip, 321, 301, "Immissione dati",
                            {TRIPLEX_FONT, 3, CENTER_TEXT, CENTER_TEXT, LIGHTCYAN, BLACK}),
            "");
}

TEST_F(ParametersTest, AnyOtherSolidAnswerOpensTheFileDialogAndIsKept) {
  folder.Write("asta.dwg", "x");
  // x is neither N nor E and still leads to the file name; then come n for the motion, l for the
  // view and 3 for the scale.
  fake.OnWait([] { Type("x\rasta\rnl3\r"); });
  Run();
  EXPECT_EQ(s.solidChoice, DataChoice::kFromFile);
  EXPECT_EQ(s.solidName, "asta.dwg");
  EXPECT_TRUE(s.solidStored);
  EXPECT_EQ(s.view.viewMode, 'L');
}

TEST_F(ParametersTest, CurrentFilesConfirmedOrModified) {
  folder.Write("nuovo.fct", "x");
  s.solidName = "cubo.dwg";
  s.motionName = "giro.fct";
  s.solidChoice = DataChoice::kTyped;  // confirming the current solid makes it the file's
  s.solidStored = true;
  s.motionChoice = DataChoice::kFromFile;
  Page question;
  ShotThenType(question, "c");
  fake.OnWait([] { Type("m"); });            // motion: modify
  fake.OnWait([] { Type("e"); });            // from a file
  fake.OnWait([] { Type("nuovo\ra3\r"); });  // name, view, scale
  Run();
  EXPECT_EQ(s.solidChoice, DataChoice::kFromFile);
  EXPECT_EQ(s.solidName, "cubo.dwg");
  EXPECT_EQ(s.motionChoice, DataChoice::kFromFile);
  EXPECT_EQ(s.motionName, "nuovo.fct");
  EXPECT_EQ(s.view.scale, 3);
  TextLook look;
  look.horiz = CENTER_TEXT;
  look.vert = BOTTOM_TEXT;
  look.colour = LIGHTGREEN;
  // The question shows the name in capitals, although the Session keeps it as cubo.dwg.
  EXPECT_EQ(
      RegionShowsText(question, {110, 55, 530, 72}, 321, 71, "Solido corrente : CUBO.DWG .", look),
      "");
}

TEST_F(ParametersTest, ViewingTheSolidWithoutCentroFctExplainsWhy) {
  s.solidName = "cubo.dwg";
  s.motionName = "giro.fct";
  Page explanation;
  fake.OnWait([] { Type("v"); });
  ShotThenType(explanation, "x");  // the key that ends the explanation
  // Viewing settles nothing: the same question returns and has to be answered with c.
  fake.OnWait([] { Type("c"); });  // asked again: confirm
  fake.OnWait([] { Type("c"); });  // motion confirmed
  fake.OnWait([] { Type("a5\r"); });
  Run();
  EXPECT_EQ(s.solidChoice, DataChoice::kFromFile);
  TextLook look;
  look.horiz = CENTER_TEXT;
  look.vert = BOTTOM_TEXT;
  EXPECT_EQ(RegionShowsText(explanation, {102, 141, 538, 152}, 321, 151,
                            Utf8ToCp437("il solido CUBO.DWG"), look),
            "");
  EXPECT_EQ(RegionShowsText(explanation, {102, 121, 538, 132}, 321, 131,
                            Utf8ToCp437("Centro.fct non è presente, non posso visualizzare"), look),
            "");
}

// Reads a file from the source tree's data in binary, so its line ends are kept as stored. A file
// that cannot be opened gives an empty string.
std::string Shipped(const std::string& name) {
  std::ifstream in(std::string(KINELAB_DATA_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ParametersTest, ViewingTheCurrentSolidAndMotionShowsThePreviews) {
  folder.Write("cubo.dwg", Shipped("cubo.dwg"));
  folder.Write("centro.fct", Shipped("centro.fct"));
  folder.Write("elica.fct", Shipped("elica.fct"));
  s.solidName = "cubo.dwg";
  s.motionName = "elica.fct";
  s.nextVertexId = 5;
  // Kept to show that previewing leaves the program-wide Session's counter alone.
  const int16_t globalCounter = TheSession().nextVertexId;
  Page solid, motion;
  fake.OnWait([] { Type("v"); });
  ShotThenType(solid, "x");
  fake.OnWait([] { Type("c"); });
  fake.OnWait([] { Type("v"); });
  ShotThenType(motion, "x");
  fake.OnWait([] { Type("c"); });
  fake.OnWait([] { Type("l3\r"); });
  Run();
  EXPECT_GT(CountColour(solid, {101, 51, 539, 229}, LIGHTGREEN), 50) << "the cube";
  EXPECT_GT(CountColour(solid, {81, 281, 559, 329}, WHITE), 100) << "its name in the strip";
  // The origin's formulas stand left and the angles' right, with x from 321 to 359 left out of
  // both counts. The thresholds are minimums, not exact pixel counts.
  EXPECT_GT(CountColour(motion, {101, 51, 320, 229}, LIGHTGREEN), 200) << "origin laws";
  EXPECT_GT(CountColour(motion, {360, 51, 539, 229}, WHITE), 200) << "angle laws";
  EXPECT_EQ(s.solidChoice, DataChoice::kFromFile);
  EXPECT_EQ(s.motionChoice, DataChoice::kFromFile);
  // The preview numbered the cube's eight vertices on the dialog's own counter.
  EXPECT_EQ(s.nextVertexId, 13);
  EXPECT_EQ(TheSession().nextVertexId, globalCounter);
}

TEST_F(ParametersTest, AMalformedCurrentSolidIsReportedAndTheDialogGoesOn) {
  folder.Write("rotto.dwg", "2\r\n1 2 3\r\n");
  folder.Write("centro.fct", Shipped("centro.fct"));
  s.solidName = "rotto.dwg";
  // With "#" as the name there is no current motion to confirm, so the last action can answer n
  // straight away.
  s.motionName = "#";
  Page report;
  fake.OnWait([] { Type("v"); });
  ShotThenType(report, "\r");      // closes the box
  fake.OnWait([] { Type("x"); });  // the key awaited after the preview
  fake.OnWait([] { Type("c"); });
  fake.OnWait([] { Type("nl3\r"); });
  Run();
  // The region has 433 by 73 pixels, 31609 in all, so more than 20000 in light red means a filled
  // box.
  EXPECT_GT(CountColour(report, {104, 204, 536, 276}, LIGHTRED), 20000);
  EXPECT_EQ(s.solidName, "rotto.dwg");
  EXPECT_EQ(s.motionChoice, DataChoice::kTyped);
}

}  // namespace
