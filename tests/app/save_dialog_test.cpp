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
    SetViewPort(101, 51, 539, 229, true);
    s = Session{};
    for (MotionLaw& law : s.motion.laws) law = {'L', 0, 0, 0, 0};
    s.motion.laws[kLawPrecession] = {'L', 1, 0, 0, 0};
  }
  void TearDown() override {
    FreeSolid(s.solid);
    FreshProgram::TearDown();
  }
  std::string FileText(const std::string& name) { return folder.Read(name); }
  Session s;
};

TEST_F(SaveDialogTest, NothingTypedInOrEverythingStoredAsksNothing) {
  struct Case {
    char solidChoice, motionChoice;
    bool solidStored, motionStored;
  };
  for (const Case& c : {Case{'E', 'S', false, false}, Case{'N', 'N', true, true}}) {
    s.solidChoice = c.solidChoice;
    s.motionChoice = c.motionChoice;
    s.solidStored = c.solidStored;
    s.motionStored = c.motionStored;
    Scribble();
    SetViewPort(101, 51, 539, 229, true);
    const Page before = Snapshot(0);
    SaveDialog(s, true);  // a key read here would throw: none is scripted
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  }
}

TEST_F(SaveDialogTest, OnlyTheTypedMotionIsOfferedAndSavedUnderItsCapitalName) {
  s.motionChoice = 'N';
  s.solidChoice = 'E';
  s.solidName = "cubo.dwg";
  fake.OnWait([] { Type("s"); });
  fake.OnWait([] { Type("prova\r"); });
  SaveDialog(s, false);
  EXPECT_TRUE(s.motionStored);
  EXPECT_EQ(s.motionName, "prova.fct");
  EXPECT_EQ(s.motionChoice, 'N') << "a saved motion stays the one in memory";
  std::string expected;
  ASSERT_TRUE(MotionFileText(s.motion, expected));
  EXPECT_EQ(FileText("prova.fct"), expected);
  EXPECT_EQ(RegionShowsText(Snapshot(0), {102, 52, 538, 69}, 321, 69,
                            "Moto PROVA.FCT salvato con successo.", CentredBottom(LIGHTGREEN)),
            "");
  EXPECT_TRUE(fake.beeps.empty());
}

TEST_F(SaveDialogTest, AnEmptyNameSavesNothingAndTheNameIsAskedAgain) {
  s.motionChoice = 'N';
  s.solidChoice = 'E';
  fake.OnWait([] { Type("s"); });
  fake.OnWait([] { Type("\r"); });
  fake.OnWait([] { Type("prova\r"); });
  SaveDialog(s, false);
  EXPECT_FALSE(fs::exists(folder / ".fct")) << "no hidden file of no name";
  EXPECT_EQ(s.motionName, "prova.fct");
  EXPECT_TRUE(fs::exists(folder / "prova.fct"));
}

TEST_F(SaveDialogTest, DecliningTheMotionStillOffersTheShiftedSolidInFileCoordinates) {
  s.motionChoice = 'N';
  s.solidChoice = 'N';
  AddVertex(s.solid, {10, 0, 4}, s.nextVertexId);
  AddVertex(s.solid, {0, 0, 0}, s.nextVertexId);
  s.bodyOrigin = {5, 0, 2};
  SubtractFromVertices(s.solid, s.bodyOrigin);
  s.verticesAbsolute = false;
  fake.OnWait([] { Type("n"); });
  fake.OnWait([] { Type("\r"); });  // Enter says yes as "S" does
  fake.OnWait([] { Type("corpo\r"); });
  SaveDialog(s, true);
  EXPECT_FALSE(s.motionStored);
  EXPECT_TRUE(s.solidStored);
  EXPECT_TRUE(s.verticesAbsolute);
  EXPECT_EQ(s.solidName, "corpo.dwg");
  EXPECT_DOUBLE_EQ(s.solid->position.x, 0);
  EXPECT_DOUBLE_EQ(s.solid->next->position.x, 10);
  EXPECT_EQ(FileText("corpo.dwg"), SolidFileText(s.solid));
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
  s.motionChoice = 'N';
  s.motionName = "#";
  fake.OnWait([] { Type("s"); });
  fake.OnWait([] { Type("pieno\r"); });
  fake.OnWait([] { Type("\r"); });    // retry: full again
  fake.OnWait([] { Type("\x1b"); });  // give up
  {
    const FileSizeLimit limit(64);
    SaveDialog(s, true);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "pieno.fct"))
      << "a save given up leaves no file";
  EXPECT_FALSE(s.motionStored);
  EXPECT_EQ(s.motionName, "#");
  EXPECT_EQ(fake.beeps, (std::vector<ToneHeard>{{600, 100}, {600, 100}}));
  EXPECT_EQ(RegionShowsText(Snapshot(0), {102, 52, 538, 69}, 321, 69,
                            "Moto cancellato dalla memoria", CentredBottom(LIGHTGREEN)),
            "");
}

}  // namespace
