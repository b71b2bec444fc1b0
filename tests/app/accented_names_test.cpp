// A motion saved as "città" from the dialogs: its file has a UTF-8 name on disk, the listing
// shows it and it opens again when its name is typed, and the parameter dialog names it
// "CITTà.FCT". The keyboard types code page 437 ("à" is 0x85).
#include <gtest/gtest.h>

#include "app/save_dialog.h"
#include "app/screens.h"
#include "dialogs/parameters.h"
#include "support/fresh_program.h"
#include "support/motions.h"
#include "ui/filedialogs.h"

namespace {

using namespace kltest;

class AccentedNamesTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    // The dialogs flush the keyboard with a poll before they wait: steps go to their waits.
    fake.pollsPerStep = 50;
    SessionFrame();
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  }
};

TextLook Small(int colour, int background) {
  return {DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, colour, background};
}

TEST_F(AccentedNamesTest, SavedListedReopenedAndNamedInCodePage437) {
  Session& s = TheSession();
  s.motionChoice = DataChoice::kTyped;
  s.motionStored = false;
  s.motion = LinearMotion(0, 0, 0, 1, 0, 0);
  fake.Keys("s");
  fake.Keys("citt\x85\r");
  SaveDialog(s, false);
  ASSERT_TRUE(s.motionStored);
  EXPECT_EQ(s.motionName, "citt\x85.fct");
  EXPECT_TRUE(fs::exists(folder / "citt\xC3\xA0.fct")) << "the name on disk is UTF-8";
  EXPECT_FALSE(fs::exists(folder / "citt\x85.fct"));

  // A miss, then the listing of the current folder, then the name typed again.
  Page listing{};
  fake.Keys("nulla\r");
  fake.Keys("s");
  fake.Keys("\r");  // the current folder
  ShotThenType(listing, "x");
  fake.Keys("citt\x85\r");
  std::string name;
  InputExistingFile("Immetti funzione :", "Input File", ".fct", name, 1, 15);
  EXPECT_EQ(name, "citt\x85.fct");
  // The first name of the list, in the listing's light cyan on black.
  EXPECT_EQ(
      RegionShowsText(listing, {67, 67, 190, 81}, 67, 81, "citt\x85.fct", Small(LIGHTCYAN, BLACK)),
      "");

  // The parameter dialog names the current motion in capitals, the accent unchanged.
  s.motionName = name;
  s.solidName = "#";
  Page question{};
  fake.Keys("n\r");
  ShotThenType(question, "c");
  fake.Keys("a3\r");
  SelectParameters(s);
  EXPECT_EQ(s.motionName, "citt\x85.fct");
  TextLook centred = Small(LIGHTGREEN, BLACK);
  centred.horiz = CENTER_TEXT;
  EXPECT_EQ(RegionShowsText(question, {102, 100, 538, 111}, 321, 111,
                            "Moto corrente : CITT\x85.FCT .", centred),
            "");
}

}  // namespace
