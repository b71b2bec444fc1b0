/*
 * Runs SaveDialog against scripted keys and checks what it leaves behind: the flags and names in
 * the session, the files in the test folder, the beeps and the messages on the screen. The fixture
 * gives each test a fresh session, and a test then picks the sources of solid and motion to decide
 * which questions come up. Answers must be queued with OnWait before the call, in the order of the
 * questions, the motion's ahead of the solid's. Time is read from the fake clock, so the checks on
 * delays do not depend on the machine's speed.
 */
#include "app/save_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "platform/files.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class SaveDialogTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    fake.pollsPerStep = FakeIo::kPollLoop;
    // The messages are placed relative to this viewport but checked in absolute pixels: y = 18 in
    // the dialog is 51 + 18 = 69 on the screen, and y = 38 is 89.
    SetViewPort(101, 51, 539, 229, true);
    s = Session{};
    // All laws are zeroed before precession gets its coefficient of 1; the other way round, the
    // loop would wipe it out.
    for (MotionLaw& law : s.motion.laws) law = {'L', 0, 0, 0, 0};
    s.motion.laws[kLawPrecession] = {'L', 1, 0, 0, 0};
  }
  void TearDown() override {
    // Also runs for tests that added no vertex or have already freed theirs, so it relies on
    // FreeSolid accepting an empty solid.
    FreeSolid(s.solid);
    FreshProgram::TearDown();
  }
  std::string FileText(const std::string& name) { return folder.Read(name); }
  Session s;
};

TEST_F(SaveDialogTest, NothingTypedInOrEverythingStoredAsksNothing) {
  struct Case {
    DataChoice solidChoice, motionChoice;
    bool solidStored, motionStored;
  };
  for (const Case& c : {Case{DataChoice::kFromFile, DataChoice::kTour, false, false},
                        Case{DataChoice::kTyped, DataChoice::kTyped, true, true}}) {
    s.solidChoice = c.solidChoice;
    s.motionChoice = c.motionChoice;
    s.solidStored = c.solidStored;
    s.motionStored = c.motionStored;
    Scribble();
    SetViewPort(101, 51, 539, 229, true);
    // Taken after the scribbling and the viewport call, so that a difference can only come from
    // SaveDialog.
    const Page before = Snapshot(0);
    SaveDialog(s, true);  // a key read here would throw: none is scripted
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  }
}

TEST_F(SaveDialogTest, OnlyTheTypedMotionIsOfferedAndSavedUnderItsCapitalName) {
  s.motionChoice = DataChoice::kTyped;
  s.solidChoice = DataChoice::kFromFile;
  s.solidName = "cubo.dwg";
  fake.OnWait([] { Type("s"); });
  fake.OnWait([] { Type("prova\r"); });
  SaveDialog(s, false);
  EXPECT_TRUE(s.motionStored);
  // The extension is added to the name as typed; only the message shows it in capitals.
  EXPECT_EQ(s.motionName, "prova.fct");
  EXPECT_EQ(s.motionChoice, DataChoice::kTyped) << "a saved motion stays the one in memory";
  std::string expected;
  ASSERT_TRUE(MotionFileText(s.motion, expected));
  EXPECT_EQ(FileText("prova.fct"), expected);
  EXPECT_EQ(RegionShowsText(Snapshot(0), {102, 52, 538, 69}, 321, 69,
                            "Moto PROVA.FCT salvato con successo.", CentredBottom(LIGHTGREEN)),
            "");
  EXPECT_TRUE(fake.beeps.empty());
}

// The dialog's last messages stay readable for a second and a half before the caller's next
// screen clears them; a key typed meanwhile is not read, and waits for that screen.
TEST_F(SaveDialogTest, ItsMessagesAreHeldForASecondAndAHalf) {
  const struct {
    const char* name;
    DataChoice solidChoice, motionChoice;
    bool warn;
    std::vector<std::string> keys;  // typed at the dialog's waits
    const char* message;            // the last message, at y = 38 for the solid, 18 else
    bool solid;
  } cases[] = {
      {"the solid saved",
       DataChoice::kTyped,
       DataChoice::kFromFile,
       false,
       {"s", "corpo\r"},
       "Solido CORPO.DWG salvato con successo",
       true},
      {"only the motion saved",
       DataChoice::kFromFile,
       DataChoice::kTyped,
       false,
       {"s", "moto\r"},
       "Moto MOTO.FCT salvato con successo.",
       false},
      {"the motion saved, the solid not",
       DataChoice::kTyped,
       DataChoice::kTyped,
       false,
       {"s", "moto2\r", "n"},
       "Moto MOTO2.FCT salvato con successo.",
       false},
      {"the motion declined before its loss",
       DataChoice::kFromFile,
       DataChoice::kTyped,
       true,
       {"n"},
       "Moto cancellato dalla memoria",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over, so the polling, the viewport and the stored flags have to be set
    // again: a save in the case before leaves its flag true, and the dialog would then ask
    // nothing.
    Restart();
    fake.pollsPerStep = FakeIo::kPollLoop;
    SetViewPort(101, 51, 539, 229, true);
    s.solidChoice = c.solidChoice;
    s.motionChoice = c.motionChoice;
    s.solidStored = s.motionStored = false;
    AddVertex(s.solid, {1, 2, 3}, s.nextVertexId);
    // The keys are copied into the callback because it runs later, inside SaveDialog, when this
    // loop is over.
    for (const std::string& keys : c.keys) fake.OnWait([keys] { Type(keys); });
    uint64_t lastRead = 0;
    // Overwritten at every blocking read, so it ends up holding the time of the last answer.
    fake.onBlockingRead = [&] { lastRead = fake.now; };
    // A key typed once every answer was given, while the last message shows.
    bool typed = false;
    fake.onDelay = [&] {
      // The extra key waits until no answer is left in the script and none in the keyboard queue.
      // Pushed earlier, while "corpo" was still being read for instance, the 'x' would become part
      // of the file name.
      if (typed || !fake.script.empty() || KeysWaiting() > 0) return;
      PushKey('x');
      typed = true;
    };
    SaveDialog(s, c.warn);
    EXPECT_GE(fake.now - lastRead, 1500u) << "held after the last answer";
    EXPECT_EQ(KeysWaiting(), 1) << "the key typed meanwhile waits";
    EXPECT_EQ(RegionShowsText(Snapshot(0), {102, c.solid ? 78 : 58, 538, c.solid ? 89 : 69}, 321,
                              c.solid ? 89 : 69, c.message,
                              CentredBottom(c.solid ? LIGHTCYAN : LIGHTGREEN)),
              "");
    // The next case adds a vertex of its own, so the list is emptied here to keep it at one.
    FreeSolid(s.solid);
  }
}

TEST_F(SaveDialogTest, DeclinedWithoutAWarningNothingIsSaidAndNothingHeld) {
  s.motionChoice = DataChoice::kTyped;
  fake.OnWait([] { Type("n"); });
  uint64_t lastRead = 0;
  fake.onBlockingRead = [&] { lastRead = fake.now; };
  SaveDialog(s, false);
  // With the warning off no message follows the "n", so the hold of 1500 must not happen either.
  EXPECT_LT(fake.now - lastRead, 100u);
}

TEST_F(SaveDialogTest, AnEmptyNameSavesNothingAndTheNameIsAskedAgain) {
  s.motionChoice = DataChoice::kTyped;
  s.solidChoice = DataChoice::kFromFile;
  fake.OnWait([] { Type("s"); });
  // Enter alone gives the empty name; the next answer is used only if the dialog asks for the name
  // again.
  fake.OnWait([] { Type("\r"); });
  fake.OnWait([] { Type("prova\r"); });
  SaveDialog(s, false);
  EXPECT_FALSE(fs::exists(folder / ".fct")) << "no hidden file of no name";
  EXPECT_EQ(s.motionName, "prova.fct");
  EXPECT_TRUE(fs::exists(folder / "prova.fct"));
}

TEST_F(SaveDialogTest, DecliningTheMotionStillOffersTheShiftedSolidInFileCoordinates) {
  s.motionChoice = DataChoice::kTyped;
  s.solidChoice = DataChoice::kTyped;
  AddVertex(s.solid, {10, 0, 4}, s.nextVertexId);
  AddVertex(s.solid, {0, 0, 0}, s.nextVertexId);
  s.view.bodyOrigin = {5, 0, 2};
  // The vertices become (5, 0, 2) and (-5, 0, -2), and the cleared flag below records that they
  // are relative to the body. The dialog has to add the origin back before writing, which gives
  // (10, 0, 4) and (0, 0, 0) again.
  SubtractFromVertices(s.solid, s.view.bodyOrigin);
  s.verticesAbsolute = false;
  fake.OnWait([] { Type("n"); });
  fake.OnWait([] { Type("\r"); });  // Enter says yes as "S" does
  fake.OnWait([] { Type("corpo\r"); });
  SaveDialog(s, true);
  EXPECT_FALSE(s.motionStored);
  EXPECT_TRUE(s.solidStored);
  EXPECT_TRUE(s.verticesAbsolute);
  EXPECT_EQ(s.solidName, "corpo.dwg");
  // The vertex added last heads the list, so the origin comes first and x = 10 second.
  EXPECT_DOUBLE_EQ(s.solid->position.x, 0);
  EXPECT_DOUBLE_EQ(s.solid->next->position.x, 10);
  EXPECT_EQ(FileText("corpo.dwg"), SolidFileText(s.solid));
  // The comparison above would also hold if memory and file were both still shifted; the literal
  // coordinates rule that out.
  EXPECT_NE(FileText("corpo.dwg")
                .find(" 1.00000000000000E+0001  0.00000000000000E+0000  "
                      "4.00000000000000E+0000"),
            std::string::npos);
  const Page after = Snapshot(0);
  EXPECT_EQ(RegionShowsText(after, {102, 52, 538, 69}, 321, 69, "Moto cancellato dalla memoria",
                            CentredBottom(LIGHTGREEN)),
            "");
  EXPECT_EQ(RegionShowsText(after, {102, 78, 538, 89}, 321, 89,
                            "Solido CORPO.DWG salvato con successo", CentredBottom(LIGHTCYAN)),
            "");
}

TEST_F(SaveDialogTest, AWriteThatFailsAfterCreationKeepsTheMotionUnsaved) {
  // Creating works, writing does not: the file may grow to 64 bytes only, as on a disk that
  // is all but full.
  ASSERT_FALSE(CannotCreate("pieno.fct"));
  s.motionChoice = DataChoice::kTyped;
  // A marker name, to show below that a failed save does not store the name typed for it.
  s.motionName = "#";
  fake.OnWait([] { Type("s"); });
  fake.OnWait([] { Type("pieno\r"); });
  fake.OnWait([] { Type("\r"); });    // retry: full again
  fake.OnWait([] { Type("\x1b"); });  // give up
  {
    // The limit is confined to this block, so it covers the dialog's writes and not the checks
    // that follow.
    const FileSizeLimit limit(64);
    SaveDialog(s, true);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "pieno.fct"))
      << "a save given up leaves no file";
  EXPECT_FALSE(s.motionStored);
  EXPECT_EQ(s.motionName, "#");
  // One beep for the first failure and one for the retry; giving up with Esc adds none.
  EXPECT_EQ(fake.beeps, (std::vector<ToneHeard>{{600, 100}, {600, 100}}));
  // Giving up the save ends with the same message as declining it, since the caller asked for the
  // warning.
  EXPECT_EQ(RegionShowsText(Snapshot(0), {102, 52, 538, 69}, 321, 69,
                            "Moto cancellato dalla memoria", CentredBottom(LIGHTGREEN)),
            "");
}

}  // namespace
