// Holding, stepping, speeding and turning the pictures in whole-program runs: the keys and
// the scripted mouse reach the drawings of a real tour cycle.
#include "support/program_run.h"

namespace {

using namespace kltest;

class PlaybackRun : public ProgramRun {};

std::string Times(int n, const std::string& line) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += line;
  return lines;
}

// The highest ruling colour in the picture below the title: the later the ruling, the
// higher its colour (one a second, blue from the start).
int LatestRulingColour(const Picture& shot) {
  int latest = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (CountColour(shot, {0, 10, 639, 349}, colour) > 0) latest = colour;
  }
  return latest;
}

// Tour case 2, the rod sliding on two perpendicular lines, through its whole cycle with the
// playback keys in every picture.
TEST_F(PlaybackRun, TheTourCycleCanBeHeldSteppedSpedUpAndTurned) {
  SeedAllArchives();
  const std::string script =
      kPastTitle + MenuRow(3) + "type 2\nkey Enter\nkey Enter\n" +
      // The plan animation starts with the keys hint; held, it stays still for three
      // seconds; let go, it moves.
      "shot hint.png\nwait 2\nkey Space\nshot held.png\nwait 3\nshot held_later.png\n"
      "key Space\nwait 1\nshot running.png\nkey Esc\n" +
      // The axonometric animation: ten steps forward and back, the numbers, a drag, Home.
      "wait 2\nkey Space\nshot paused.png\n" + Times(10, "key Right\n") + "shot forward.png\n" +
      Times(10, "key Left\n") + "shot back.png\n" +
      "key i\nshot numbers.png\nkey i\nshot numbers_gone.png\n"
      "drag 80 20\nshot dragged.png\nkey Home\nshot home.png\nkey Esc\n"
      // The fixed axode at speed 4, the moving one at speed 1, for the same time.
      "key +\nkey +\nwait 2\nshot fast_axode.png\nkey Esc\n"
      "wait 2\nshot axode.png\nkey Esc\n"
      // The fixed polhode, held, zoomed in and out again.
      "wait 3\nkey Space\nshot polhode.png\nkey PgUp\nshot polhode_zoomed.png\nkey PgDn\n"
      "shot polhode_back.png\nkey Esc\nkey Esc\ntype s\nkey Enter\n";
  ASSERT_EQ(Run(script), 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");

  const Picture hint = ShotNamed("hint.png");
  EXPECT_GT(CountColour(hint, {0, 0, 540, 9}, YELLOW), 300) << "the keys hint on the first frames";
  const Picture held = ShotNamed("held.png");
  EXPECT_EQ(CountColour(held, {0, 0, 540, 9}, YELLOW), 0) << "the hint went with the first key";
  EXPECT_EQ(held, ShotNamed("held_later.png")) << "held for three seconds";
  EXPECT_GT(CountColour(held, {552, 0, 639, 9}, YELLOW), 20) << "PAUSA";
  const Picture running = ShotNamed("running.png");
  EXPECT_NE(held, running);
  EXPECT_EQ(CountColour(running, {552, 0, 639, 9}, YELLOW), 0) << "no status at speed 1";

  const Picture paused = ShotNamed("paused.png");
  EXPECT_NE(paused, ShotNamed("forward.png"));
  EXPECT_EQ(paused, ShotNamed("back.png"));
  const Picture numbers = ShotNamed("numbers.png");
  EXPECT_GT(CountColour(numbers, {250, 10, 639, 140}, LIGHTRED), 800) << "the box of the numbers";
  EXPECT_EQ(paused, ShotNamed("numbers_gone.png"));
  EXPECT_NE(paused, ShotNamed("dragged.png"));
  EXPECT_EQ(paused, ShotNamed("home.png"));

  // Two seconds at speed 4 reach the colour of the eighth second; at speed 1, the second.
  const Picture fast = ShotNamed("fast_axode.png");
  EXPECT_GT(CountColour(fast, {552, 0, 639, 9}, YELLOW), 10) << "x4";
  EXPECT_GE(LatestRulingColour(fast), 8);
  EXPECT_LE(LatestRulingColour(ShotNamed("axode.png")), 3);

  const Picture polhode = ShotNamed("polhode.png");
  EXPECT_NE(polhode, ShotNamed("polhode_zoomed.png"));
  EXPECT_EQ(polhode, ShotNamed("polhode_back.png"));
}

// Keys that mean nothing outside the drawings, and drags anywhere, change nothing: a run with
// them pressed in the menus and questions ends as a run without them.
TEST_F(PlaybackRun, PlaybackKeysInTheMenusChangeNothing) {
  SeedAllArchives();
  const std::string plain = kPastTitle + MenuRow(3) + "type 2\nkey Enter\nkey Enter\n" +
                            Times(6, "wait 1\nkey Esc\n") +
                            "shot question.png\ntype s\nshot closing.png\nkey Enter\n";
  ASSERT_EQ(Run(plain), 0) << LogText();
  const std::vector<std::string> plainLog = log;
  const Picture question = ShotNamed("question.png");
  const std::string withPointer =
      kPastTitle + "drag 50 50\nwheel 3\n" + MenuRow(3) + "drag -20 10\ntype 2\nkey Enter\n" +
      "wheel -1\nkey Enter\n" + Times(6, "wait 1\nkey Esc\n") +
      "drag 10 10\nshot question.png\ntype s\nshot closing.png\nkey Enter\n";
  ASSERT_EQ(Run(withPointer), 0) << LogText();
  EXPECT_EQ(log, plainLog);
  EXPECT_EQ(ShotNamed("question.png"), question);
}

}  // namespace
