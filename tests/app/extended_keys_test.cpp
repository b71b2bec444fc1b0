// Every extended key pressed at every question and every "press a key" page of the program.
// An extended key reaches the program as a 0 and its scan code; read as two keys, the scan
// code answers the next question as the letter of the same code (the right arrow, 77, is an
// "M"). Each question must take the key whole and give it the meaning it has there: the
// arrows of a menu move it, and any other extended key is a key without a meaning, answered
// exactly as a typed "#" is.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/browsers.h"
#include "app/save_dialog.h"
#include "app/screens.h"
#include "app/session_loop.h"
#include "app/tour.h"
#include "dialogs/motion_entry.h"
#include "dialogs/options.h"
#include "dialogs/parameters.h"
#include "dialogs/solid_entry.h"
#include "kinematics/kinematics.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "render/body_coordinates.h"
#include "support/fresh_program.h"
#include "support/motions.h"
#include "support/program_run.h"
#include "ui/filedialogs.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/selectionbar.h"

namespace {

using namespace kltest;

// The plain key that an extended key without a meaning must be answered like.
constexpr char kMeaningless = '#';

std::string Extended(uint8_t scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

// What a question left behind: its answer as the program understood it, the screens, the
// beeps and the keys it did not take.
struct Outcome {
  std::string answer;
  Page screen{};
  std::string console;
  std::vector<ToneHeard> beeps;
  int keysLeft = 0;
};

struct Question {
  const char* name;
  std::string before;  // keys typed before the key under test
  std::string after;   // keys that finish the question after it
  // The extended keys with a meaning here, each with the plain key that means the same.
  std::vector<std::pair<uint8_t, char>> meaningful;
  // Files of the working folder.
  std::function<void(const ScratchFolder&)> files;
  // Run the question; the answer as text.
  std::function<std::string()> run;
};

void PrintTo(const Question& q, std::ostream* out) {
  *out << q.name;
}

std::string Yes(bool yes) {
  return yes ? "yes" : "no";
}

// A solid of one vertex at the origin, with no edge.
Solid OnePoint() {
  Solid solid = nullptr;
  int16_t id = 0;
  AddVertex(solid, Vec3{}, id);
  return solid;
}

void Archives(const ScratchFolder& folder) {
  for (const char* name : {"cubo.dwg", "centro.fct", "coni.fct", "barra.fct", "elica.fct"}) {
    fs::copy_file(kShippedData / name, folder / name);
  }
}

void MainWindow() {
  SessionFrame();
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

std::string ParametersAnswer(const Session& s) {
  std::ostringstream out;
  out << "solid " << (s.solidChoice == DataChoice::kTyped ? "new" : s.solidName) << ", motion "
      << (s.motionChoice == DataChoice::kTyped ? "new" : s.motionName) << ", view "
      << s.view.viewMode << " scale " << s.view.scale;
  return out.str();
}

std::string RunParameters(const std::string& solidName, const std::string& motionName) {
  Session& s = TheSession();
  s.solidName = solidName;
  s.motionName = motionName;
  MainWindow();
  SelectParameters(s);
  return ParametersAnswer(s);
}

std::string RunSaveDialog(DataChoice solidChoice, DataChoice motionChoice) {
  Session& s = TheSession();
  s.solidChoice = solidChoice;
  s.motionChoice = motionChoice;
  s.solid = OnePoint();
  s.motion = StillMotion();
  MainWindow();
  SaveDialog(s, true);
  FreeSolid(s.solid);
  return "solid " + Yes(s.solidStored) + ", motion " + Yes(s.motionStored);
}

std::string RunFileDialog(bool existing) {
  MainWindow();
  std::string name;
  if (existing) {
    InputExistingFile("Immetti solido :", "Input File", ".dwg", name, 15, 2);
  } else {
    InputNewFile("Immetti nome solido :", "Input File", ".dwg", name, 5, 15);
  }
  return name;
}

std::string RunReferenceSystem() {
  MainWindow();
  Vec3 origin{1, 2, 3};
  bool fixed = false;
  double height = 0;
  ReferenceSystemDialog(origin, fixed, height);
  return "origin moved " + Yes(origin.z != 3) + ", height fixed " + Yes(fixed);
}

std::string RunOptions(const Motion& motion) {
  MainWindow();
  PolhodeMode mode = PolhodeMode::kSeparate;
  bool colours = false;
  double origin = 3;
  int16_t step = 10;
  OptionsDialog(false, motion, mode, colours, origin, step);
  return "superimposed " + Yes(mode == PolhodeMode::kOverlaid) + ", colours " + Yes(colours);
}

std::string RunTitlePages() {
  bool failed = false;
  TitleScreen(failed, "");
  return "";
}

std::string RunMotionBrowser() {
  MainWindow();
  BrowseMotions();
  return "";
}

std::string RunHelp() {
  MainWindow();
  HelpMenu();
  return "";
}

std::string RunBar() {
  MainWindow();
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  char key = 0;
  SelectionBar(key, 3, 17, 432, 1, 5, 15, LIGHTBLUE);
  return std::string(1, key);
}

const Question kQuestions[] = {
    {"MainMenuBar",
     "",
     "\r",
     {{kScanUp, 'H'}, {kScanDown, 'P'}, {kScanF1, ';'}, {kScanAltX, '-'}},
     nullptr,
     RunBar},
    {"MainMenuBarOnTheSecondRow",
     "p",
     "\r",
     {{kScanUp, 'H'}, {kScanDown, 'P'}, {kScanF1, ';'}, {kScanAltX, '-'}},
     nullptr,
     RunBar},
    {"TourMenuBar",
     "",
     "\r",
     {{kScanUp, 'H'}, {kScanDown, 'P'}},
     nullptr,
     [] {
       MainWindow();
       char key = 0;
       TourSelectionBar(key, 5, 21, 428, 1, 10, 15, RED,
                        TourRowFlags{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
       return std::string(1, key);
     }},
    {"FileMissQuestion", "nome\r", "cubo\r", {}, Archives, [] { return RunFileDialog(true); }},
    {"OverwriteQuestion", "cubo\r", "nuovo\r", {}, Archives, [] { return RunFileDialog(false); }},
    // A field holding its 25 characters ends with the next key, which is dropped whole: the
    // overwrite question that follows gets the answer typed after it.
    {"FullNameField",
     "abcdefghijklmnopqrstuvwxy",
     "s\r",
     {},
     [](const ScratchFolder& folder) { folder.Write("abcdefghijklmnopqrstuvwxy.dwg", "old"); },
     [] { return RunFileDialog(false); }},
    {"CurrentSolidQuestion",
     "",
     "cna3\r",
     {},
     Archives,
     [] { return RunParameters("cubo.dwg", "#"); }},
    {"NewOrExistingSolidQuestion",
     "",
     "\rcubo\rna3\r",
     {},
     Archives,
     [] { return RunParameters("#", "#"); }},
    {"CurrentMotionQuestion",
     "n\r",
     "ca3\r",
     {},
     Archives,
     [] { return RunParameters("#", "coni.fct"); }},
    {"NewOrExistingMotionQuestion",
     "n\r",
     "coni\ra3\r",
     {},
     Archives,
     [] { return RunParameters("#", "#"); }},
    {"ViewQuestion", "n\rn", "3\r", {}, nullptr, [] { return RunParameters("#", "#"); }},
    {"OriginQuestion", "", "n", {}, nullptr, RunReferenceSystem},
    {"CuttingHeightQuestion", "n", "", {}, nullptr, RunReferenceSystem},
    {"PolhodesQuestion",
     "",
     "",
     {},
     nullptr,
     [] { return RunOptions(LinearMotion(1, 0, 0, 1, 0, 0)); }},  // a plane motion
    {"HeightColoursQuestion",
     "",
     "",
     {},
     nullptr,
     [] { return RunOptions(LinearMotion(0, 0, 1, 1, 1, 0)); }},  // a rising origin
    {"SaveMotionQuestion",
     "",
     "",
     {},
     nullptr,
     [] { return RunSaveDialog(DataChoice::kFromFile, DataChoice::kTyped); }},
    {"SaveSolidQuestion",
     "",
     "",
     {},
     nullptr,
     [] { return RunSaveDialog(DataChoice::kTyped, DataChoice::kFromFile); }},
    {"EndOfCycleQuestion",
     "",
     "",
     {},
     nullptr,
     [] {
       Session& s = TheSession();
       s.solid = OnePoint();
       EndOfCycle(s);
       FreeSolid(s.solid);
       return "end " + Yes(s.endAnswer == 'S');
     }},
    {"LawKindChoice",
     "",
     "l1\r2\r",
     {},
     nullptr,
     [] {
       RestoreCrtMode();
       LawKind kind = 0;
       double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
       EnterLaw(kind, p1, p2, p3, p4);
       std::ostringstream out;
       out << kind << " " << p1 << " " << p2;
       return out.str();
     }},
    {"SolidFormEndQuestion",
     "1\r0 0 0\r0 0 0\r0\r",
     "0 0 0\r0\rs",
     {},
     nullptr,
     [] {
       RestoreCrtMode();
       Solid solid = nullptr;
       int16_t id = 0;
       EnterSolid(solid, id);
       const std::string answer = std::to_string(VertexCount(solid)) + " vertex";
       FreeSolid(solid);
       return answer;
     }},
    {"FirstTitlePage", "", "x", {}, nullptr, RunTitlePages},
    {"SecondTitlePage", "x", "", {}, nullptr, RunTitlePages},
    {"ClosingPage",
     "",
     "x",
     {},
     nullptr,
     [] {
       ClosingScreen();
       return "";
     }},
    // Help topic 3: the orientation page, the legend, then the missing Hlp.doc.
    {"OrientationPage", "pp\r", "\x1b", {}, nullptr, RunHelp},
    {"LegendPage", "pp\r ", "x", {}, nullptr, RunHelp},
    {"MissingDocumentPage", "\r", "x", {}, nullptr, RunHelp},
    {"DocumentPage",
     "\r",
     "x",
     {},
     [](const ScratchFolder& folder) {
       std::string lines;
       for (int i = 1; i <= 12; ++i) lines += "riga " + std::to_string(i) + "\r\n";
       folder.Write("Paiuto.doc", lines);
     },
     RunHelp},
    // Help topic 5: the three pages of the archive formats.
    {"FirstFormatPage", "pppp\r", "x\x1b", {}, nullptr, RunHelp},
    {"SecondFormatPage", "pppp\r ", "x", {}, nullptr, RunHelp},
    {"FileListPage",
     "\r",
     "x",
     {},
     [](const ScratchFolder& folder) {
       for (int i = 0; i < 41; ++i) folder.Write("f" + std::to_string(100 + i) + ".dwg", "");
     },
     [] {
       MainWindow();
       FileList("*.dwg", 55, 50, 575, 220);
       return "";
     }},
    {"MotionBrowserStart", "", "q", {}, Archives, RunMotionBrowser},
    {"MotionBrowserPages",
     "x",
     "q",
     {{kScanLeft, 'K'}, {kScanRight, 'M'}},
     Archives,
     RunMotionBrowser},
    {"BodyCoordinatesPage",
     "",
     "x",
     {},
     nullptr,
     [] {
       Solid solid = OnePoint();
       ShowBodyCoordinates(ViewSettings{}, solid);
       FreeSolid(solid);
       return "";
     }},
};

class ExtendedKeyTest : public FreshProgram, public ::testing::WithParamInterface<Question> {
 protected:
  // The question run afresh with key typed between its keys before and after, all of them
  // there at once as soon as the program waits (typed ahead).
  Outcome Answer(const std::string& key) {
    EXPECT_NO_FATAL_FAILURE(Restart());
    const Question& q = GetParam();
    // A flush of the keyboard with one poll at the start of a dialog does not drop them.
    fake.pollsPerStep = 2;
    fake.Keys(q.before + key + q.after);
    Outcome outcome;
    try {
      outcome.answer = q.run();
    } catch (const NoMoreKeys& e) {
      outcome.answer = std::string("waited for a key: ") + e.what();
    }
    outcome.screen = Snapshot(0);
    outcome.console = ConsoleText();
    outcome.beeps = fake.beeps;
    outcome.keysLeft = KeysWaiting();
    ClearKeys();
    return outcome;
  }
};

TEST_P(ExtendedKeyTest, EveryExtendedKeyIsOneKeyWithTheMeaningItHasThere) {
  const Question& q = GetParam();
  if (q.files) q.files(folder);
  const Outcome plain = Answer(std::string(1, kMeaningless));
  std::vector<std::pair<char, Outcome>> meant;
  for (const auto& [scan, key] : q.meaningful) meant.emplace_back(key, Answer(std::string(1, key)));

  for (int scan = 1; scan <= 255; ++scan) {
    char means = kMeaningless;
    const Outcome* expected = &plain;
    for (size_t i = 0; i < q.meaningful.size(); ++i) {
      if (q.meaningful[i].first == scan) {
        means = meant[i].first;
        expected = &meant[i].second;
      }
    }
    const Outcome got = Answer(Extended(static_cast<uint8_t>(scan)));
    SCOPED_TRACE("the extended key of scan code " + std::to_string(scan) + ", meant as \"" +
                 std::string(1, means) + "\"");
    ASSERT_EQ(got.answer, expected->answer);
    ASSERT_EQ(got.keysLeft, expected->keysLeft);
    ASSERT_EQ(got.beeps, expected->beeps);
    ASSERT_EQ(got.console, expected->console);
    ASSERT_EQ(FirstDifference(got.screen, expected->screen), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Questions, ExtendedKeyTest, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
