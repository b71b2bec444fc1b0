#include "app/tour.h"

#include <gtest/gtest.h>

#include "support/fresh_program.h"

namespace {

struct PresetCase {
  char key;
  double originZ;  // expected body origin height (centroid height 7 on entry)
  double sectionHeight;
  char fixedHeight;
  char polhodeMode;
  char heightColours;
  int heightStep;
  double timeOrigin;
};

// The session before the presets: centroid (1, 2, 7), a cutting plane the user chose in
// an earlier cycle, the common tour presets.
Session Before() {
  Session s;
  s.view.bodyOrigin = {1, 2, 7};
  s.view.sectionHeight = -4;
  s.view.fixedHeightChosen = true;
  s.view.polhodeMode = PolhodeMode::kOverlaid;
  s.view.heightColours = false;
  s.view.heightStep = 2;
  s.view.polhodeTimeOrigin = 3;
  return s;
}

TEST(TourPresets, EachCaseSetsOnlyItsOwnFields) {
  const PresetCase cases[] = {
      {'1', 7, -4, 'S', 'S', 'N', 2, 3},    {'2', 7, -4, 'S', 'S', 'N', 2, 3},
      {'3', 15, 105, 'S', 'D', 'N', 2, 3},  {'4', 7, -4, 'S', 'S', 'N', 2, 3},
      {'5', 120, 130, 'S', 'D', 'N', 2, 3}, {'6', 7, 7, 'N', 'D', 'N', 2, 3},
      {'7', 7, 7, 'N', 'D', 'S', 10, 3},    {'8', 7, -4, 'S', 'S', 'N', 2, 0},
      {'9', 7, 45, 'S', 'D', 'N', 2, 3},    {'0', 15, 70, 'S', 'D', 'N', 2, 3},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.key);
    Session s = Before();
    ApplyTourPresets(c.key, s);
    EXPECT_DOUBLE_EQ(s.view.bodyOrigin.x, 1);  // only the height of the origin ever moves
    EXPECT_DOUBLE_EQ(s.view.bodyOrigin.y, 2);
    EXPECT_DOUBLE_EQ(s.view.bodyOrigin.z, c.originZ);
    EXPECT_DOUBLE_EQ(s.view.sectionHeight, c.sectionHeight);
    // The table's letters as the answers of the dialogs give them.
    EXPECT_EQ(s.view.fixedHeightChosen, c.fixedHeight == 'S');
    EXPECT_EQ(s.view.polhodeMode == PolhodeMode::kOverlaid, c.polhodeMode == 'S');
    EXPECT_EQ(s.view.heightColours, c.heightColours == 'S');
    EXPECT_EQ(s.view.heightStep, c.heightStep);
    EXPECT_DOUBLE_EQ(s.view.polhodeTimeOrigin, c.timeOrigin);
  }
}

TEST(TourPresets, CaseFilesFollowTheMenuOrder) {
  EXPECT_STREQ(FindTourCase('1')->solidFile, "prisma.dwg");
  EXPECT_STREQ(FindTourCase('0')->solidFile, "trott2.dwg");
  EXPECT_STREQ(FindTourCase('0')->motionFile, "trott.fct");
  EXPECT_STREQ(FindTourCase('7')->solidFile, FindTourCase('9')->solidFile);
  EXPECT_EQ(FindTourCase('N'), nullptr);
  EXPECT_EQ(FindTourCase(27), nullptr);
}

class TourFolder : public kltest::FreshProgram {
 protected:
  TourFolder() : FreshProgram(Graphics::kOff) {}
  // The content is a single "x", so these tests depend on names and presence, not on readable
  // data.
  void Touch(const std::string& name) { folder.Write(name, "x"); }
};

TEST_F(TourFolder, AvailabilityNeedsBothFilesOfACaseInAnyCase) {
  Touch("TROTT2.DWG");  // names are matched without regard to case
  Touch("trott.fct");
  Touch("cubo.dwg");
  Touch("fiore.fct");
  Touch("asta.dwg");  // barra.fct missing
  TourRowFlags table{};
  TourAvailability(table);
  // An available row holds its own number, others 0: key '9' fills index 8 with 9, key '0' the
  // last index with 10.
  const TourRowFlags expected = {0, 0, 0, 0, 0, 0, 0, 0, 9, 10};
  EXPECT_EQ(table, expected);

  struct KeyCase {
    char key;
    bool available;
  };
  for (const KeyCase& k : {KeyCase{'0', true}, KeyCase{'9', true}, KeyCase{'7', false},
                           KeyCase{'2', false}, KeyCase{'N', false}, KeyCase{27, false}}) {
    EXPECT_EQ(TourCaseAvailable(k.key, table), k.available) << k.key;
  }
}

// A case chosen while its files are missing names the files it lacks.
TEST_F(TourFolder, AMissingCaseNamesTheFilesItLacks) {
  Touch("TROTT2.DWG");
  Touch("trott.fct");
  Touch("cubo.dwg");
  Touch("barra.fct");
  const struct {
    char key;
    const char* text;
  } cases[] = {
      {'0', ""},
      {'7', "Caso 7: manca il file OSC1.FCT"},
      {'2', "Caso 2: manca il file ASTA.DWG"},
      {'1', "Caso 1: mancano i file PRISMA.DWG e STRISCIA.FCT"},
      {'N', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingTourFilesText(c.key), c.text) << c.key;
}

}  // namespace
