// Whole-program runs: kinelab-run started as a subprocess on a key script, in a scratch
// folder whose "work" subfolder is the program's working directory (seeded with the files
// the run needs); its log read back and its shots read as palette indices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/screen.h"

namespace kltest {

// The scripted runner and the shipped data files.
inline const fs::path kRunner = fs::path(KINELAB_BINARY_DIR) / "tools" / "kinelab-run";
inline const fs::path kShippedData = fs::path(KINELAB_DATA_SOURCE_DIR);

// A text that a run drew on the graphics screen or wrote on the console, or a shot it took
// meanwhile, as kinelab-run's --texts file reports them.
struct ShownText {
  enum Kind { kDrawn, kWritten, kShot };
  Kind kind = kDrawn;
  // Drawn: the page, colour, the box it fills and the viewport it was drawn in.
  int page = 0;
  int colour = 0;
  Rect box;
  Rect viewport;
  bool clip = true;
  // Written: the cursor it started at.
  int column = 0;
  int row = 0;
  std::string text;  // UTF-8; for a shot, its file
};

class ProgramRun : public ::testing::Test {
 protected:
  ProgramRun() { fs::create_directory(work); }

  // Copy shipped data files (names relative to the data folder), or every shipped archive,
  // into the working directory.
  void Seed(const std::vector<std::string>& names);
  void SeedAllArchives();
  void WriteWorkFile(const std::string& name, const std::string& bytes);
  std::string ReadWorkFile(const std::string& name) const;

  // Run kinelab (or the program the options name) on the script; the runner's exit code.
  // The log is read into `log`; the runner's own output goes to stdout.txt and stderr.txt.
  int Run(const std::string& script, const std::string& options = "");
  // As Run, with the runner started by a command that comes before it (a tracer that injects
  // faults into its system calls, for instance).
  int RunThrough(const std::string& launcher, const std::string& script,
                 const std::string& options = "");

  // A shot the script or the options wrote (beside the script). A shot that is not there
  // fails the test and comes back as a whole screen of kNotInPalette.
  Picture ShotNamed(const std::string& name) const;
  int LogCount(const std::string& line) const;
  bool LogHas(const std::string& line) const { return LogCount(line) > 0; }
  // Index of a log line (-1 when absent), to check the order of events.
  int LogIndex(const std::string& line) const;
  // The program clock the log's "memory LABEL" line gives; a missing line fails the test.
  uint64_t ClockAt(const std::string& label) const;
  std::string LogText() const;
  // The texts of a run given kTextsOption, in the order they were drawn or written, with its
  // shots among them.
  std::vector<ShownText> Texts() const;
  // Whether a run given kTextsOption drew or wrote that text (UTF-8).
  bool ShowedText(const std::string& text) const;

  ScratchFolder folder;
  const fs::path root = folder.path();
  const fs::path work = root / "work";
  std::vector<std::string> log;
};

// Script pieces for the fixed parts of every kinelab run: past the title and its notice, and
// the choice of the n-th row (1-based) of the main menu.
inline const std::string kPastTitle = "key Enter\nkey Enter\n";
// The option of Run that has every text of the run reported for Texts.
inline const std::string kTextsOption = "--texts texts.txt";
std::string MenuRow(int row);

}  // namespace kltest
