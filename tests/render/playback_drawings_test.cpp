// The drawings under the playback control: pause, single steps, speed, the numbers of the
// instant and the turning view, seen on the screen as a person would see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "render/animation.h"
#include "render/axodes.h"
#include "render/playback.h"
#include "render/polhodes.h"
#include "render_support.h"
#include "support/fresh_program.h"
#include "support/motions.h"

namespace {

using kltest::CountColour;
using kltest::CountInk;
using kltest::FirstDifference;
using kltest::LinearMotion;
using kltest::Snapshot;
using render_test::MakeCube;

// What a text looks like alone on the page, in the 8x8 or a stroked font.
Page TextAlone(int font, int size, int horiz, int vert, int colour, int x, int y,
               const std::string& text) {
  return kltest::TextAlone(kltest::TextLook{font, size, horiz, vert, colour, BLACK}, x, y, text);
}

const std::string kRight = {'\0', static_cast<char>(kScanRight)};
const std::string kLeft = {'\0', static_cast<char>(kScanLeft)};
const std::string kHome = {'\0', static_cast<char>(kScanHome)};
const std::string kPgUp = {'\0', static_cast<char>(kScanPgUp)};
const std::string kPgDn = {'\0', static_cast<char>(kScanPgDn)};

std::string Times(int n, const std::string& keys) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

// The corner where the status stands, and the rest of the page, which a paused picture
// and a running one may be compared on.
bool SameBesideTheStatus(const Page& a, const Page& b) {
  return FirstDifference(a, b, {0, 10, 639, 349}) == "" &&
         FirstDifference(a, b, {0, 0, 551, 9}) == "";
}
int StatusInk(const Page& page) {
  int ink = 0;
  for (int y = 0; y <= 9; ++y) {
    for (int x = 552; x <= 639; ++x) ink += page[y * kScreenWidth + x] != BLACK;
  }
  return ink;
}

class PlaybackDrawingTest : public kltest::FreshProgram, protected render_test::Timeline {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    // The clock moves only when the drawings wait, so that a loop paced at n ms a step has
    // taken exactly elapsed / n steps.
    fake.pollMs = 0;
    fake.pollsPerStep = 0;
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    // The session loop's style for the pictures' titles.
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    Attach(fake);
  }
  void TearDown() override {
    FreeSolid(solid);
    solid = nullptr;
    FreshProgram::TearDown();
  }

  // The settings of a new session with that view, scale and body origin.
  ViewSettings View(ViewMode mode, int scale, const Vec3& bodyOrigin = {}) const {
    ViewSettings view = settings;
    view.viewMode = mode;
    view.scale = scale;
    view.bodyOrigin = bodyOrigin;
    return view;
  }
  // Esc once the clock reaches ms.
  void EscAt(uint64_t ms) { fake.KeyAt(ms, kKeyEsc); }
  static Solid Cube() { return MakeCube(10); }

  // A fresh screen and backend, with no actions, for a second run in the same test.
  void Restart() {
    FreshProgram::TearDown();
    ClearTimeline();
    fake = kltest::FakeIo{};
    SetUp();
  }

  ViewSettings settings;
  Solid solid = nullptr;
};

// ---- the animation ---------------------------------------------------------------------

TEST_F(PlaybackDrawingTest, PausedTheAnimationHoldsItsPictureAndIdlesUntilSpaceAgain) {
  solid = Cube();
  Page before{}, held{}, later{};
  KeysAt(300, " ");
  ShotAt(600, before);
  long pollsAt600 = 0, pollsAt3600 = 0;
  At(600, [&] { pollsAt600 = polls; });
  ShotAt(3600, held);
  At(3600, [&] { pollsAt3600 = polls; });
  KeysAt(3650, " ");
  ShotAt(4000, later);
  KeysAt(4010, "\x1b");
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid);

  EXPECT_EQ(FirstDifference(before, held, {0, 0, 639, 349}), "") << "3 s apart";
  EXPECT_GT(StatusInk(held), 10) << "PAUSA in the corner";
  const Page pausa = TextAlone(DEFAULT_FONT, 1, RIGHT_TEXT, TOP_TEXT, YELLOW, 637, 1, "PAUSA");
  EXPECT_EQ(FirstDifference(held, pausa, {552, 0, 639, 9}), "");
  // Paused, the loop keeps the pace of its frames (a busy loop would never see the program
  // clock move on): a slot waits once and looks at the keyboard once, each time showing the
  // screen.
  EXPECT_LE(pollsAt3600 - pollsAt600, 2 * 3000 / 30 + 2);
  // Running again, the picture moves and the status is gone.
  EXPECT_NE(FirstDifference(held, later, {0, 10, 639, 349}), "");
  EXPECT_EQ(StatusInk(later), 0);
}

TEST_F(PlaybackDrawingTest, TenStepsForwardAndTenBackGiveBackThePictureExactly) {
  solid = Cube();
  Page first{}, paused{}, forward{}, back{}, atStart{};
  ShotAt(0, first);
  KeysAt(300, " ");  // read after the frame of t = 0.3
  ShotAt(400, paused);
  KeysAt(400, Times(10, kRight));
  ShotAt(1200, forward);
  KeysAt(1200, Times(10, kLeft));
  ShotAt(2000, back);
  KeysAt(2000, Times(15, kLeft));  // more than there are frames before
  ShotAt(3000, atStart);
  KeysAt(3000, "\x1b");
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid);

  auto label = [](const char* text) {
    return TextAlone(DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, LIGHTMAGENTA, 50, 50, text);
  };
  EXPECT_EQ(FirstDifference(paused, label("[t=0.3 s]"), {0, 35, 110, 55}), "");
  EXPECT_EQ(FirstDifference(forward, label("[t=0.6 s]"), {0, 35, 110, 55}), "");
  EXPECT_NE(FirstDifference(paused, forward, {0, 60, 639, 349}), "") << "the body moved on";
  EXPECT_EQ(FirstDifference(paused, back, {0, 0, 639, 349}), "");
  // Back no further than the first frame, which is drawn again as it was.
  EXPECT_TRUE(SameBesideTheStatus(first, atStart));
  EXPECT_EQ(StatusInk(first), 0);
}

TEST_F(PlaybackDrawingTest, FasterShowsTheLaterInstantInTheSameTime) {
  solid = Cube();
  Page fast{};
  KeysAt(0, "++");  // speed 4 from the third frame on
  ShotAt(1000, fast);
  KeysAt(1000, "\x1b");
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid);
  // The first slot at speed 1, the second at 2, then 4 a slot: 1 + 2 + 32 x 4 = 131 frames
  // of motion in the 34 slots before the picture is looked at, t = 3.93.
  const Page label =
      TextAlone(DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, LIGHTMAGENTA, 50, 50, "[t=3.9 s]");
  EXPECT_EQ(FirstDifference(fast, label, {0, 35, 110, 55}), "");
  const Page x4 = TextAlone(DEFAULT_FONT, 1, RIGHT_TEXT, TOP_TEXT, YELLOW, 637, 1, "x4");
  EXPECT_EQ(FirstDifference(fast, x4, {552, 0, 639, 9}), "");
}

TEST_F(PlaybackDrawingTest, ReadoutComesAndGoesWithI) {
  solid = Cube();
  Page plain{}, shown{}, hidden{};
  KeysAt(300, " ");
  ShotAt(400, plain);
  KeysAt(400, "i");
  ShotAt(500, shown);
  KeysAt(500, "I");
  ShotAt(600, hidden);
  KeysAt(600, "\x1b");
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid);

  EXPECT_NE(FirstDifference(plain, shown, {0, 0, 639, 349}), "");
  // The box: its double light red frame and its green labels, in the quiet top right.
  int red = 0, green = 0;
  for (int y = 10; y < 140; ++y) {
    for (int x = 250; x < 640; ++x) {
      red += shown[y * kScreenWidth + x] == LIGHTRED && plain[y * kScreenWidth + x] != LIGHTRED;
      green += shown[y * kScreenWidth + x] == LIGHTGREEN;
    }
  }
  EXPECT_GT(red, 800);
  EXPECT_GT(green, 300);
  EXPECT_EQ(FirstDifference(plain, hidden, {0, 0, 639, 349}), "") << "I again: the plain frame";
}

TEST_F(PlaybackDrawingTest, ADragTurnsTheAnimationAndHomeGivesBackTheDefaultPicture) {
  solid = Cube();
  Page plain{}, dragged{}, home{}, keyed{}, keyedBack{};
  KeysAt(300, " ");
  ShotAt(400, plain);
  DragAt(400, 60, -30);
  ShotAt(500, dragged);
  KeysAt(500, kHome);
  ShotAt(600, home);
  KeysAt(600, "w");
  ShotAt(700, keyed);
  KeysAt(700, "s");
  ShotAt(800, keyedBack);
  KeysAt(800, "\x1b");
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid);

  EXPECT_NE(FirstDifference(plain, dragged, {0, 0, 639, 349}), "");
  // The view title and the time label do not turn; the fixed frame does.
  EXPECT_EQ(FirstDifference(plain, dragged, {0, 35, 200, 110}), "");
  EXPECT_NE(FirstDifference(plain, dragged, {150, 150, 639, 349}), "");
  EXPECT_EQ(FirstDifference(plain, home, {0, 0, 639, 349}), "");
  EXPECT_NE(FirstDifference(plain, keyed, {0, 0, 639, 349}), "");
  EXPECT_EQ(FirstDifference(plain, keyedBack, {0, 0, 639, 349}), "");
}

TEST_F(PlaybackDrawingTest, ThePlanAnimationZoomsButDoesNotTurn) {
  solid = Cube();
  Page plain{}, dragged{}, zoomed{}, back{};
  KeysAt(300, " ");
  ShotAt(400, plain);
  DragAt(400, 60, -30);
  KeysAt(400, "ad");
  ShotAt(500, dragged);
  KeysAt(500, kPgUp);
  ShotAt(600, zoomed);
  KeysAt(600, kPgDn);
  ShotAt(700, back);
  KeysAt(700, "\x1b");
  AnimateMotion(View('L', 3), LinearMotion(1, 0, 0, 1, 0, 0), solid);
  EXPECT_EQ(FirstDifference(plain, dragged, {0, 0, 639, 349}), "");
  EXPECT_NE(FirstDifference(plain, zoomed, {0, 0, 639, 349}), "");
  EXPECT_EQ(FirstDifference(plain, back, {0, 0, 639, 349}), "");
}

TEST_F(PlaybackDrawingTest, EscWhilePausedEndsAsAlways) {
  solid = Cube();
  const long heap = MemAvail();
  KeysAt(300, " ");
  KeysAt(1000, "\x1b");
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid);
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 0);
  EXPECT_EQ(MemAvail(), heap);
  EXPECT_LT(fake.now, 1100u);
}

// The keys hint names every key the animation acts on, and the window's keys that record it
// and save its figure, on three lines at the top left that keep clear of the status at the
// right of the first row.
TEST_F(PlaybackDrawingTest, TheKeysHintNamesEveryKeyOfTheAnimation) {
  const std::vector<std::string> lines = KeysHintLines();
  ASSERT_EQ(lines.size(), 3u);
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(4 + 8 * static_cast<int>(line.size()), 552) << line;
    all += line + "  ";
  }
  for (const char* key : {"Spazio", "\x1b \x1a", "+/-", "I ", "R ", "Home", "mouse", "rotella",
                          "PgUp", "PgDn", "zoom", "Maiusc+F12", "Maiusc+F11"}) {
    EXPECT_NE(all.find(Utf8ToCp437(key)), std::string::npos) << key;
  }
}

TEST_F(PlaybackDrawingTest, TheKeysHintStaysUntilAKeyOrItsTime) {
  solid = Cube();
  // The hint is written last, over the picture, in a colour the animation has nowhere else:
  // its lines one under the other from the top left.
  Page hint{};
  const std::vector<std::string> lines = KeysHintLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Page line = TextAlone(DEFAULT_FONT, 1, LEFT_TEXT, TOP_TEXT, YELLOW, 4,
                                1 + 10 * static_cast<int>(i), lines[i]);
    for (int p = 0; p < kScreenWidth * kScreenHeight; ++p) {
      if (line[p] == YELLOW) hint[p] = YELLOW;
    }
  }
  const int hintRows = 10 * static_cast<int>(lines.size());
  auto hinted = [&hint, hintRows](const Page& page) {
    int hintPixels = 0, yellow = 0, missing = 0;
    for (int i = 0; i < kScreenWidth * hintRows; ++i) {
      hintPixels += hint[i] == YELLOW;
      yellow += page[i] == YELLOW;
      missing += hint[i] == YELLOW && page[i] != YELLOW;
    }
    EXPECT_GT(hintPixels, 300);
    EXPECT_TRUE(missing == 0 || yellow == 0) << "the hint whole, or nothing of it";
    return yellow > 0 && missing == 0 && yellow == hintPixels;
  };
  struct Case {
    const char* what;
    bool asked;
    uint64_t keyAt;  // a key with no meaning in the animation
    bool shownAt100, shownAt1000, shownAt3000;
  };
  const Case cases[] = {
      {"not asked for", false, 5000, false, false, false},
      {"left alone", true, 5000, true, true, false},
      {"a key pressed", true, 500, true, false, false},
  };
  for (const Case& c : cases) {
    Page at100{}, at1000{}, at3000{};
    ShotAt(100, at100);
    KeysAt(c.keyAt, "q");
    ShotAt(1000, at1000);
    ShotAt(3000, at3000);
    KeysAt(5000, "\x1b");
    AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.3, 0), solid, c.asked);
    EXPECT_EQ(hinted(at100), c.shownAt100) << c.what;
    EXPECT_EQ(hinted(at1000), c.shownAt1000) << c.what;
    EXPECT_EQ(hinted(at3000), c.shownAt3000) << c.what;
    Restart();
  }
}

// ---- the drawings that go step by step -----------------------------------------------------

// Turning about a vertical axis that slides 50 units a second along x: in the oblique view
// at scale 1 the ruling of step n is the column 231 + n.
Motion SlidingSpin() {
  return LinearMotion(50, 0, 0, 1, 0, 0);
}
int RulingsIn(const Page& page) {
  int columns = 0;
  for (int x = 232; x < kScreenWidth; ++x) columns += page[300 * kScreenWidth + x] != BLACK;
  return columns;
}

TEST_F(PlaybackDrawingTest, AtSpeedFourTheFixedAxodeHasFourTimesTheRulings) {
  const ViewSettings view = View('A', 1, {0, 0, 0});
  EscAt(2000);
  DrawFixedAxode(view, SlidingSpin());
  const int atOne = RulingsIn(Snapshot(0));

  Restart();
  PushKey('+');
  PushKey('+');
  EscAt(2000);
  DrawFixedAxode(view, SlidingSpin());
  const Page fast = Snapshot(0);
  const int atFour = RulingsIn(fast);
  EXPECT_EQ(atOne, 100);
  EXPECT_NEAR(atFour, 4 * atOne, 4 * atOne / 50) << "about four times as many";
  const Page x4 = TextAlone(DEFAULT_FONT, 1, RIGHT_TEXT, TOP_TEXT, YELLOW, 637, 1, "x4");
  EXPECT_EQ(FirstDifference(fast, x4, {552, 0, 639, 9}), "");

  // Every ruling is drawn, also when several fall into one slot: the picture is the one
  // that speed 1 draws with as many rulings.
  Restart();
  EscAt(20u * static_cast<uint64_t>(atFour));
  DrawFixedAxode(view, SlidingSpin());
  EXPECT_TRUE(SameBesideTheStatus(fast, Snapshot(0)));
}

TEST_F(PlaybackDrawingTest, PausedTheAxodeTakesSingleStepsForwardOnly) {
  Page paused{}, stepped{}, afterLeft{};
  KeysAt(500, " ");  // after the 25th ruling
  ShotAt(600, paused);
  KeysAt(600, Times(3, kRight));
  ShotAt(800, stepped);
  KeysAt(800, Times(3, kLeft));
  ShotAt(1000, afterLeft);
  KeysAt(1000, "\x1b");
  DrawFixedAxode(View('A', 1, {0, 0, 0}), SlidingSpin());
  EXPECT_EQ(RulingsIn(paused), 25);
  EXPECT_EQ(RulingsIn(stepped), 28);
  EXPECT_EQ(FirstDifference(stepped, afterLeft, {0, 0, 639, 349}), "") << "Left is ignored";
}

// A view change draws the whole axode again: the picture is the one a drawing started in
// that view would show, and Home gives back the default one pixel for pixel.
TEST_F(PlaybackDrawingTest, ATurnedAxodeIsDrawnAgainFromItsFirstRuling) {
  for (const ViewMode mode : {'A', 'P'}) {
    Restart();
    settings.screenDistance = 20;
    settings.observerHeight = 40;
    const ViewSettings view = View(mode, 3, {0, 0, 0});
    const Motion motion = LinearMotion(10, 0, 0, 1, 0.2, 0);
    Page paused{}, turned{}, home{};
    KeysAt(1000, " ");  // after the 50th ruling
    ShotAt(1100, paused);
    DragAt(1100, 60, 20);  // 30 degrees round, 10 tilted
    ShotAt(1200, turned);
    KeysAt(1200, kHome);
    ShotAt(1300, home);
    KeysAt(1300, "\x1b");
    DrawMovingAxode(view, motion);
    EXPECT_NE(FirstDifference(paused, turned, {0, 10, 639, 349}), "") << mode;
    EXPECT_EQ(FirstDifference(paused, home, {0, 0, 639, 349}), "") << mode;

    Restart();
    ViewSettings startTurned = view;
    startTurned.turn = ViewTurn{30, 10, 0};
    EscAt(50 * 20);
    DrawMovingAxode(startTurned, motion);
    EXPECT_TRUE(SameBesideTheStatus(turned, Snapshot(0))) << mode;
  }
}

TEST_F(PlaybackDrawingTest, ThePolhodesZoomWithTheirAxesAndDoNotTurn) {
  const Motion rollingDisc = LinearMotion(1, 0, 0, 1, 0, 0);
  Page paused{}, dragged{}, zoomed{}, back{};
  KeysAt(10000, " ");  // the disc has rolled 10 units
  ShotAt(10100, paused);
  DragAt(10100, 80, 40);
  KeysAt(10100, "ds");
  ShotAt(10200, dragged);
  KeysAt(10200, Times(4, kPgDn));  // half as large
  ShotAt(10400, zoomed);
  KeysAt(10400, Times(4, kPgUp));
  ShotAt(10600, back);
  KeysAt(10600, "\x1b");
  DrawFixedPolhode(View('L', 7), rollingDisc);
  EXPECT_EQ(FirstDifference(paused, dragged, {0, 0, 639, 349}), "") << "a plan does not turn";
  EXPECT_EQ(FirstDifference(paused, back, {0, 0, 639, 349}), "");
  auto count = [](const Page& page, int y, int x1, int x2, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += page[y * kScreenWidth + x] == colour;
    return n;
  };
  // At scale 7 the line y = 1 from x = 0 to 10 runs on row 304, 5 pixels above the X' axis
  // on row 309. Half as large about the middle of the picture (column 319, row 184), the
  // axis moves to row 246 and the line, half as long, to row 244; the Y' axis stays.
  EXPECT_GT(count(paused, 309, 0, 639, LIGHTMAGENTA), 600);
  EXPECT_EQ(count(paused, 304, 319, 389, LIGHTGREEN), 71);
  EXPECT_EQ(count(zoomed, 309, 0, 639, LIGHTMAGENTA), 1) << "only the Y' axis crosses it";
  EXPECT_GT(count(zoomed, 246, 0, 639, LIGHTMAGENTA), 600);
  EXPECT_EQ(count(zoomed, 244, 319, 355, LIGHTGREEN), 36);
  EXPECT_EQ(count(zoomed, 244, 356, 639, LIGHTGREEN), 0);
  EXPECT_EQ(zoomed[100 * kScreenWidth + 319], LIGHTMAGENTA);
}

// Zoomed, the moving polhode laid over the fixed one draws both again: the fixed one as far
// as it went, then its own steps, as if both had been drawn in that view from the start.
TEST_F(PlaybackDrawingTest, TheOverlaidPolhodeZoomsTheFixedOneUnderItToo) {
  settings.polhodeMode = PolhodeMode::kOverlaid;
  settings.polhodeTimeOrigin = 3.0;
  const Motion rollingDisc = LinearMotion(1, 0, 0, 1, 0, 0);
  EscAt(700 * 10);
  const FixedPolhodeShown fixed = DrawFixedPolhode(View('L', 7), rollingDisc);
  ASSERT_TRUE(fixed.kept);
  EXPECT_EQ(fixed.kept->Count(), 701) << "the point of t = 0 and 700 steps";
  EXPECT_TRUE(fixed.turn.IsDefault());
  Page paused{}, zoomed{}, back{};
  KeysAt(fake.now + 2000, " ");
  ShotAt(fake.now + 2100, paused);
  KeysAt(fake.now + 2100, kPgUp);
  ShotAt(fake.now + 2200, zoomed);
  KeysAt(fake.now + 2200, kPgDn);
  ShotAt(fake.now + 2300, back);
  KeysAt(fake.now + 2300, "\x1b");
  const long zoomedSteps = 200;
  DrawOverlaidMovingPolhode(View('L', 7), rollingDisc, fixed);
  EXPECT_EQ(FirstDifference(paused, back, {0, 0, 639, 349}), "");
  EXPECT_NE(FirstDifference(paused, zoomed, {0, 10, 639, 349}), "");

  Restart();
  settings.polhodeMode = PolhodeMode::kOverlaid;
  settings.polhodeTimeOrigin = 3.0;
  ViewSettings start = View('L', 7);
  start.turn.zoomStep = 1;
  EscAt(700 * 10);
  const FixedPolhodeShown fixedZoomed = DrawFixedPolhode(start, rollingDisc);
  EXPECT_EQ(fixedZoomed.turn.zoomStep, 1);
  EscAt(fake.now + zoomedSteps * 10);
  DrawOverlaidMovingPolhode(View('L', 7), rollingDisc, fixedZoomed);
  EXPECT_TRUE(SameBesideTheStatus(zoomed, Snapshot(0)));
}

}  // namespace
