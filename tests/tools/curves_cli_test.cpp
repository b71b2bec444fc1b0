// kinelab-curves run as a program: the rolling disc's polhodes, the usage and the errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

const std::string kTool = KINELAB_BINARY_DIR "/tools/kinelab-curves";

struct ToolRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Run the tool in dir with the arguments, capturing both streams.
ToolRun RunTool(const std::filesystem::path& dir, const std::string& args) {
  const std::string errFile = (dir / "stderr.txt").string();
  const std::string command =
      "cd '" + dir.string() + "' && '" + kTool + "' " + args + " 2>'" + errFile + "'";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = kltest::ReadFile(errFile);
  return run;
}

std::vector<std::vector<double>> Rows(const std::string& csv, std::string& header) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(csv);
  std::getline(in, header);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

class CurvesTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The disc rolling on the line y = 1: it turns about the vertical at 1 rad/s while its
    // centre moves along x at 1 unit/s.
    Write("DISC.FCT",
          "Barx\r\nAt+B\r\n1\r\n0\r\nBary\r\nAt+B\r\n0\r\n0\r\nBarz\r\nAt+B\r\n0\r\n0\r\n"
          "precessione\r\nAt+B\r\n1\r\n0\r\nnutazione\r\nAt+B\r\n0\r\n0\r\n"
          "rotazione\r\nAt+B\r\n0\r\n0");
  }
  void Write(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }
  kltest::ScratchFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(CurvesTool, RollingDiscPolhodesAreTheLineAndTheUnitCircle) {
  ToolRun fixed = RunTool(dir_, "fixed-polhode --motion disc.fct");
  ASSERT_EQ(fixed.code, 0) << fixed.err;
  std::string header;
  auto rows = Rows(fixed.out, header);
  EXPECT_EQ(header, "t,x,y,z");
  ASSERT_EQ(rows.size(), 1001u);  // t = 0, 0.01, ..., 10
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(r[1], r[0], 1e-12);
    EXPECT_NEAR(r[2], 1, 1e-12);
  }
  EXPECT_NEAR(rows.back()[0], 10, 1e-9);

  ToolRun moving = RunTool(dir_, "moving-polhode --motion disc.fct --height 3 --to 6.3");
  ASSERT_EQ(moving.code, 0) << moving.err;
  rows = Rows(moving.out, header);
  ASSERT_EQ(rows.size(), 631u);
  for (const auto& r : rows) {
    EXPECT_NEAR(std::hypot(r[1], r[2]), 1, 1e-12);
    EXPECT_NEAR(r[1], std::sin(r[0]), 1e-12);
    EXPECT_EQ(r[3], 3);
  }
}

TEST_F(CurvesTool, NumbersAreTheShortestThatReadBackTheSame) {
  ToolRun run = RunTool(dir_, "placement --motion disc.fct --to 0.03");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("t,ox,oy,oz,m1,m2,m3,m4,m5,m6,m7,m8,m9\n0.03,0.03,0,0,", 0), 0u)
      << run.out;
  std::string header;
  const auto rows = Rows(run.out, header);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 13u);
  // The printed text reads back to the very same double.
  EXPECT_EQ(rows[0][4], std::cos(0.03));
  EXPECT_EQ(rows[0][5], std::sin(0.03));
  EXPECT_EQ(rows[0][7], -std::sin(0.03));
  EXPECT_EQ(rows[0][12], 1);
}

TEST_F(CurvesTool, OriginComesFromTheSolidOrTheOption) {
  Write("bar.dwg", "2\r\n0 0 4\r\n2 0 8\r\n0\r\n");
  std::string header;
  ToolRun run = RunTool(dir_, "moving-polhode --motion disc.fct --solid BAR.DWG --to 0");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Rows(run.out, header)[0][3], 6) << "the plane at the centroid's height";
  run = RunTool(dir_, "moving-polhode --motion disc.fct --solid bar.dwg --origin 1,2,-5 --to 0");
  EXPECT_EQ(Rows(run.out, header)[0][3], -5);
  run = RunTool(dir_, "fixed-axode --motion disc.fct --origin 0,0,9 --to 0.02 --length 10");
  ASSERT_EQ(run.code, 0) << run.err;
  const auto rows = Rows(run.out, header);
  EXPECT_EQ(header, "t,x1,y1,z1,x2,y2,z2");
  EXPECT_EQ(rows[0][3], 9);
  EXPECT_EQ(rows[0][6], 19);
}

TEST_F(CurvesTool, TheViewChoosesThePieceLengthsOfItsScreen) {
  // The disc's axis is vertical, so each piece rises by its whole length.
  struct Case {
    std::string mode;
    std::string view;  // the option as given ("" for none)
    double length;
  };
  const Case cases[] = {
      {"axis", "", 100},
      {"axis", "--view A", 100},
      {"axis", "--view L", 100},
      {"axis", "--view P", 90},
      {"moving-axode", "", 120},
      {"moving-axode", "--view L", 120},
      {"moving-axode", "--view P", 100},
      {"fixed-axode", "--view P", 100},
  };
  for (const Case& c : cases) {
    const std::string args = c.mode + " --motion disc.fct --to 0.1 " + c.view;
    ToolRun run = RunTool(dir_, args);
    ASSERT_EQ(run.code, 0) << args << ": " << run.err;
    std::string header;
    const auto rows = Rows(run.out, header);
    ASSERT_FALSE(rows.empty()) << args;
    for (const auto& r : rows) EXPECT_NEAR(r[6] - r[3], c.length, 1e-9) << args;
  }
  // Where the screens agree the view changes nothing.
  EXPECT_EQ(RunTool(dir_, "axis --motion disc.fct --to 1").out,
            RunTool(dir_, "axis --motion disc.fct --to 1 --view L").out);
}

TEST_F(CurvesTool, BadFilesAndOptionsExitWithTwo) {
  Write("bad.fct", "Barx\r\nAt+B\r\n1\r\nuno\r\n");
  Write("bad.dwg", "2\r\n0 0 0\r\n");
  struct Case {
    std::string args;
    const char* message;  // a piece of standard error
  };
  const Case cases[] = {
      {"axis --motion missing.fct", "missing.fct"},
      {"axis --motion bad.fct", "bad.fct, riga 4"},
      {"axis --motion disc.fct --solid bad.dwg", "bad.dwg, riga 3"},
      {"spin --motion disc.fct", "unknown mode 'spin'"},
      {"axis", "--motion FILE.fct is required"},
      {"--motion disc.fct", "no mode given"},
      {"axis --motion disc.fct extra", "unexpected argument 'extra'"},
      {"axis --motion disc.fct --step 0", "--step must be greater than 0, not '0'"},
      {"axis --motion disc.fct --step=-0.5", "--step must be greater than 0, not '-0.5'"},
      {"axis --motion disc.fct --length -5", "--length must be greater than 0, not '-5'"},
      {"axis --motion disc.fct --length=0", "--length must be greater than 0, not '0'"},
      {"axis --motion disc.fct --to ten", "--to needs a number, not 'ten'"},
      {"axis --motion disc.fct --origin 1,2", "--origin needs X,Y,Z, not '1,2'"},
      {"axis --motion disc.fct --colour red", "unknown or ambiguous option '--colour'"},
      {"axis --motion disc.fct --colour=red", "unknown or ambiguous option '--colour'"},
      {"axis --motion disc.fct --help=1", "option '--help' takes no value"},
      {"axis --motion disc.fct --vers=2", "option '--version' takes no value"},
      {"axis --motion disc.fct -x", "unknown option '-x'"},
      {"axis --motion", "option '--motion' needs a value"},
      // A value is a value, even when it looks like an option.
      {"axis --motion --help", "--help"},
      {"axis --motion disc.fct --view X", "--view needs A, L or P"},
      {"axis --motion disc.fct --view a", "--view needs A, L or P"},
      {"axis --motion disc.fct --view", "option '--view' needs a value"},
      {"carried-axode --motion disc.fct", "carried-axode needs --at T"},
      {"carried-polhode --motion disc.fct --to 3", "carried-polhode needs --at T"},
      {"carried-axode --motion disc.fct --at -1", "--at must not be before 0"},
      {"carried-axode --motion disc.fct --at=now", "--at needs a number"},
      {"moving-axode --motion disc.fct --at 1", "--at belongs to carried-axode"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunTool(dir_, c.args);
    EXPECT_EQ(run.code, 2) << c.args;
    // One English line that says what is wrong, on standard error.
    EXPECT_EQ(run.err.rfind("kinelab-curves: ", 0), 0u) << c.args << ": " << run.err;
    EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(c.message), std::string::npos)
        << c.args << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.args;
  }
}

TEST_F(CurvesTool, OptionsTakeTheirValueEitherWayBeforeOrAfterTheMode) {
  const ToolRun spaced = RunTool(dir_, "axis --motion disc.fct --to 0.1 --step 0.05");
  ASSERT_EQ(spaced.code, 0) << spaced.err;
  for (const char* args : {"axis --motion=disc.fct --to=0.1 --step=0.05",
                           "--to 0.1 --motion=disc.fct axis --step 0.05",
                           "--motion disc.fct --to=0.1 --step 0.05 axis"}) {
    const ToolRun run = RunTool(dir_, args);
    EXPECT_EQ(run.code, 0) << args << ": " << run.err;
    EXPECT_EQ(run.out, spaced.out) << args;
  }
}

TEST_F(CurvesTool, NumbersCarryNoRoundOffNoise) {
  Write("spin.fct", "rotazione\r\nAt+B\r\n1\r\n0\r\nBarz\r\nAt+B\r\n0\r\n15\r\n");
  const ToolRun run = RunTool(dir_, "placement --motion spin.fct --to 0.06");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> lines = kltest::Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  // The instants as multiples of the step; the still origin and the untouched matrix entries
  // as plain zeros and ones, never -0.
  EXPECT_EQ(lines[1].substr(0, lines[1].find(',', 5) + 1), "0.03,0,");
  EXPECT_EQ(lines[2].rfind("0.06,0,0,15,", 0), 0u) << lines[2];
  EXPECT_EQ(run.out.find("-0,"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("999999"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("000000"), std::string::npos) << run.out;
  EXPECT_EQ(lines[2].substr(lines[2].rfind(',') + 1), "1") << "m9 of a turn about the vertical";
}

// Each row's time is the multiple of the step it is, written with the step's decimals, as
// the user reads the instants, not the sum the drawing adds up (0.1 + 0.1 + 0.1 is
// 0.30000000000000004); the closing instant of a carried curve is written as it was given.
TEST_F(CurvesTool, EachRowsTimeIsAMultipleOfTheStepInTheStepsDecimals) {
  Write("spin.fct", "rotazione\r\nAt+B\r\n1\r\n0\r\nBarz\r\nAt+B\r\n0\r\n15\r\n");
  struct Case {
    const char* args;
    // The rows' times: first, step and count of the multiples, then the closing one ("" none).
    long first;
    long count;
    long stepTimes1e5;  // the step in units of 0.00001
    int decimals;
    const char* closing;
  };
  const Case cases[] = {
      {"fixed-axode --motion spin.fct --to 3", 1, 150, 2000, 2, ""},
      {"moving-polhode --motion spin.fct --to 2", 0, 201, 1000, 2, ""},
      {"placement --motion spin.fct --to 3 --step 0.1", 1, 30, 10000, 1, ""},
      {"axis --motion spin.fct --to 0.01 --step 0.00025", 1, 40, 25, 5, ""},
      {"carried-axode --motion spin.fct --at 1.013", 1, 50, 2000, 2, "1.013"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = RunTool(dir_, c.args);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = kltest::Lines(run.out);
    ASSERT_EQ(lines.size(), 1 + c.count + (*c.closing ? 1 : 0)) << run.out;
    for (long k = 0; k < c.count; ++k) {
      // The multiple as a decimal of so many places, from whole numbers alone.
      long units = (c.first + k) * c.stepTimes1e5;
      for (int d = 5; d > c.decimals; --d) units /= 10;
      long scale = 1;
      for (int d = 0; d < c.decimals; ++d) scale *= 10;
      std::string decimals = std::to_string(units % scale);
      decimals.insert(0, c.decimals - decimals.size(), '0');
      const std::string time = std::to_string(units / scale) + "." + decimals;
      const std::string& line = lines[1 + k];
      ASSERT_EQ(line.substr(0, line.find(',')), time) << "row " << k;
    }
    if (*c.closing) {
      EXPECT_EQ(lines.back().substr(0, lines.back().find(',')), c.closing);
    }
  }
}

TEST_F(CurvesTool, MotionFilesWithoutALawBlockAreRefused) {
  Write("empty.fct", "");
  Write("binary.fct", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // "Barx" and a line end in UTF-16: no line of it is a law keyword.
  Write("utf16.fct", std::string("\xff\xfe"
                                 "B\0a\0r\0x\0\r\0\n\0",
                                 14));
  for (const char* name : {"empty.fct", "binary.fct", "utf16.fct"}) {
    ToolRun run = RunTool(dir_, std::string("placement --motion ") + name);
    EXPECT_EQ(run.code, 2) << name;
    EXPECT_EQ(run.err, std::string("kinelab-curves: no motion laws found in ") + name + "\n");
    EXPECT_EQ(run.out, "") << name;
  }
}

// A table that cannot be written is a failed run, whether the device is full from the
// start or the file reaches a size limit part of the way.
TEST_F(CurvesTool, OutputThatCannotBeWrittenExitsWithOne) {
  struct Case {
    const char* name;
    std::string redirect;
  };
  const Case cases[] = {
      {"full_device", "> /dev/full"},
      // A few KiB of a table of some 60 KiB.
      {"size_limit", "> cut.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string limit = std::string(c.name) == "size_limit" ? "ulimit -f 8; " : "";
    const std::string command = "cd '" + dir_.string() + "' && (" + limit + "'" + kTool +
                                "' fixed-polhode --motion disc.fct " + c.redirect +
                                " 2> stderr.txt)";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = kltest::ReadFile(dir_ / "stderr.txt");
    EXPECT_EQ(err.rfind("kinelab-curves: cannot write the table: ", 0), 0u) << err;
  }
  const auto cut = std::filesystem::file_size(dir_ / "cut.csv");
  EXPECT_GT(cut, 0u);
  EXPECT_LT(cut, RunTool(dir_, "fixed-polhode --motion disc.fct").out.size());
}

TEST_F(CurvesTool, NonFiniteValuesPrintPlainlyWithOneWarning) {
  // exp(100 t) overflows past t = 7.09: the origin goes to infinity, and the precession's
  // cosine and sine of an infinite angle are NaNs.
  Write("burst.fct",
        "Barx\r\nAesp(wt+f)+B\r\n100\r\n0\r\n1\r\n0\r\n"
        "precessione\r\nAesp(wt+f)+B\r\n100\r\n0\r\n1\r\n0\r\n");
  ToolRun run = RunTool(dir_, "placement --motion burst.fct --to 7.5");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("-nan"), std::string::npos);
  std::istringstream lines(run.out);
  std::string line, firstBad;
  while (std::getline(lines, line)) {
    if (firstBad.empty() && line.find("inf") != std::string::npos) firstBad = line;
  }
  ASSERT_FALSE(firstBad.empty()) << run.out;
  EXPECT_NE(firstBad.find(",inf,"), std::string::npos) << firstBad;
  EXPECT_NE(firstBad.find(",nan"), std::string::npos) << firstBad;
  const std::string t = firstBad.substr(0, firstBad.find(','));
  EXPECT_EQ(std::stod(t), std::stod(t)) << "the instant itself is a number";
  EXPECT_EQ(run.err, "kinelab-curves: warning: the curve is not finite from t = " + t +
                         " on (printed as nan, inf or -inf)\n");
}

TEST_F(CurvesTool, TranslationHasNoAxisButHasAPlacement) {
  Write("slide.fct", "Barx\r\nAt+B\r\n1\r\n0\r\n");
  ToolRun run = RunTool(dir_, "axis --motion slide.fct");
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("translation"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  run = RunTool(dir_, "placement --motion slide.fct --to 0.06");
  EXPECT_EQ(run.code, 0) << run.err;
}

// The moving curve's rows of the instants up to T, placed by the placement at T, both read
// from the tool's own tables: the moving axode's (or polhode's) rows of the screen's instants
// before T and the one of T itself, and the placement of T.
TEST_F(CurvesTool, CarriedCurvesAreTheMovingOnesPlacedByThePlacementAtTheInstant) {
  folder_.Write("coni.fct", kltest::ReadFile(std::string(KINELAB_DATA_SOURCE_DIR) + "/coni.fct"));
  folder_.Write("barra.fct", kltest::ReadFile(std::string(KINELAB_DATA_SOURCE_DIR) + "/barra.fct"));
  struct Case {
    std::string mode;  // carried-axode or carried-polhode
    std::string motion;
    std::string at;
    std::string options;
  };
  const Case cases[] = {
      {"axode", "coni.fct", "1", "--origin 0,50,15"},
      {"axode", "coni.fct", "2.345", "--origin 0,50,15 --view P"},
      {"axode", "disc.fct", "0.5", ""},
      {"axode", "barra.fct", "3.07", "--view L"},
      {"polhode", "barra.fct", "4.321", "--height 7"},
      {"polhode", "coni.fct", "0.8", "--origin 0,50,15"},
  };
  for (const Case& c : cases) {
    const std::string common = " --motion " + c.motion + " " + c.options;
    SCOPED_TRACE(c.mode + common + " at " + c.at);
    std::string header;
    const ToolRun carried = RunTool(dir_, "carried-" + c.mode + common + " --at " + c.at);
    ASSERT_EQ(carried.code, 0) << carried.err;
    const auto rows = Rows(carried.out, header);
    const ToolRun moving = RunTool(dir_, "moving-" + c.mode + common + " --to " + c.at);
    auto body = Rows(moving.out, header);
    const ToolRun last =
        RunTool(dir_, "moving-" + c.mode + common + " --to " + c.at + " --step " + c.at);
    const ToolRun placement =
        RunTool(dir_, "placement" + common + " --to " + c.at + " --step " + c.at);
    ASSERT_EQ(moving.code + last.code + placement.code, 0)
        << moving.err << last.err << placement.err;
    const double at = std::stod(c.at);
    // The moving table's row of T (or of the step that reaches it) gives way to T's own.
    if (!body.empty() && std::fabs(body.back()[0] - at) < 1e-9) body.pop_back();
    body.push_back(Rows(last.out, header).back());
    const auto placed = Rows(placement.out, header);
    ASSERT_EQ(placed.size(), 1u);
    const auto& p = placed[0];
    ASSERT_EQ(p[0], at);
    ASSERT_EQ(rows.size(), body.size());
    EXPECT_EQ(rows.back()[0], at);
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), body[i].size());
      EXPECT_NEAR(rows[i][0], body[i][0], 1e-12);
      // Each point: origin + m1..m3 x + m4..m6 y + m7..m9 z.
      for (size_t at3 = 1; at3 + 2 < rows[i].size(); at3 += 3) {
        const double x = body[i][at3], y = body[i][at3 + 1], z = body[i][at3 + 2];
        for (int k = 0; k < 3; ++k) {
          const double expected = p[1 + k] + p[4 + k] * x + p[7 + k] * y + p[10 + k] * z;
          EXPECT_NEAR(rows[i][at3 + k], expected, 1e-9) << "row " << i << " column " << at3 + k;
        }
      }
    }
  }
}

TEST_F(CurvesTool, HelpPrintsTheUsage) {
  ToolRun run = RunTool(dir_, "--help");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  // --help as the value of an option is that value, not a request for help.
  EXPECT_EQ(RunTool(dir_, "axis --motion --help").code, 2);
  const ToolRun version = RunTool(dir_, "--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("kinelab-curves (kinelab) ", 0), 0u) << version.out;
  EXPECT_NE(run.out.find("usage: kinelab-curves MODE --motion FILE.fct"), std::string::npos);
  for (const char* mode : {"placement", "axis", "fixed-axode", "moving-axode", "fixed-polhode",
                           "moving-polhode", "carried-axode", "carried-polhode", "--at T"}) {
    EXPECT_NE(run.out.find(mode), std::string::npos) << mode;
  }
}

}  // namespace
