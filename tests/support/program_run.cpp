/*
 * Runs the scripted program through the shell in a scratch folder and turns the files it leaves
 * into values a test can compare. Files are put into work first; Run then writes the script, waits
 * for the runner to end and refills log. The log queries look at that last run, while Texts and
 * ShotNamed read their files anew at each call.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kltest {

void ProgramRun::Seed(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // A name may be in a folder of the data (a language's documents: "en/Paiuto.doc").
    fs::create_directories((work / name).parent_path());
    // Overwriting lets a test seed a name twice, or put the shipped file back over one it changed.
    fs::copy_file(kShippedData / name, work / name, fs::copy_options::overwrite_existing);
  }
}

void ProgramRun::SeedAllArchives() {
  // Looks at the top level of the data folder only, and the extensions must be in small letters.
  for (const auto& entry : fs::directory_iterator(kShippedData)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".dwg" || ext == ".fct") Seed({entry.path().filename().string()});
  }
}

void ProgramRun::WriteWorkFile(const std::string& name, const std::string& bytes) {
  WriteFile(work / name, bytes);
}

std::string ProgramRun::ReadWorkFile(const std::string& name) const {
  return ReadFile(work / name);
}

int ProgramRun::Run(const std::string& script, const std::string& options) {
  return RunThrough("", script, options);
}

int ProgramRun::RunThrough(const std::string& launcher, const std::string& script,
                           const std::string& options) {
  WriteFile(root / "script.txt", script);
  // The shell splits options into words, so a value with spaces needs its own quotes. The relative
  // names all resolve in root because of the cd, and && keeps the runner from starting anywhere
  // else.
  const std::string command = "cd '" + root.string() + "' && " + launcher + " '" +
                              kRunner.string() + "' --dir work --log run.log " + options +
                              " script.txt > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  // Read whatever the status was, so that a failed run's log can be examined too.
  log = Lines(ReadFile(root / "run.log"));
  // The status is the shell's: an exit code of 3 comes back as 3, and -1 means that the shell
  // itself did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Picture ProgramRun::ShotNamed(const std::string& name) const {
  Picture shot = ReadShot(root / name);
  if (shot.pixels.empty()) {
    // A run that ended early wrote no picture: the test fails here, saying so, and whatever
    // it then counts sees a screen of no colour at all instead of reading past an empty one.
    ADD_FAILURE() << "the run wrote no picture " << name << "\n" << LogText();
    shot.width = kScreenWidth;
    shot.height = kScreenHeight;
    shot.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, kNotInPalette);
  }
  return shot;
}

int ProgramRun::LogCount(const std::string& line) const {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

int ProgramRun::LogIndex(const std::string& line) const {
  auto it = std::find(log.begin(), log.end(), line);
  return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

uint64_t ProgramRun::ClockAt(const std::string& label) const {
  for (const std::string& line : log) {
    unsigned long long clock = 0;
    char name[64] = {};
    // Both fields must be read: "memory start clock 1200" gives "start" and 1200. The width 63
    // leaves room in name for the closing zero, so a longer label is never found.
    if (std::sscanf(line.c_str(), "memory %63s clock %llu", name, &clock) == 2 && label == name) {
      return clock;
    }
  }
  ADD_FAILURE() << "no memory line " << label << "\n" << LogText();
  return 0;
}

std::string ProgramRun::LogText() const {
  std::string all;
  for (const std::string& l : log) all += l + "\n";
  return all;
}

std::vector<ShownText> ProgramRun::Texts() const {
  std::vector<ShownText> texts;
  for (const std::string& line : Lines(ReadFile(root / "texts.txt"))) {
    if (line.rfind("shot ", 0) == 0) {
      ShownText shot;
      shot.kind = ShownText::kShot;
      shot.text = line.substr(5);
      texts.push_back(shot);
      continue;
    }
    // The first ": " ends the fields; a later one belongs to the text.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) {
      ADD_FAILURE() << "not a line of the texts file: " << line;
      continue;
    }
    ShownText shown;
    std::istringstream fields(line.substr(0, colon));
    std::string kind;
    fields >> kind;
    if (kind == "console") {
      shown.kind = ShownText::kWritten;
      fields >> shown.column >> shown.row;
    } else {
      std::string in, clip;
      // After the kind, "0 15 10 20 57 27 in 0 0 639 349 clip" reads as page 0, colour 15, the box
      // from (10, 20) to (57, 27) and the viewport from (0, 0) to (639, 349). The word between the
      // two rectangles is read only to step over it.
      fields >> shown.page >> shown.colour >> shown.box.x1 >> shown.box.y1 >> shown.box.x2 >>
          shown.box.y2 >> in >> shown.viewport.x1 >> shown.viewport.y1 >> shown.viewport.x2 >>
          shown.viewport.y2 >> clip;
      shown.clip = clip == "clip";
    }
    // The test fails here, but the entry is still added, with what could be read.
    if (fields.fail()) ADD_FAILURE() << "not a line of the texts file: " << line;
    // The text itself, with its escapes undone.
    const std::string escaped = line.substr(colon + 2);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
      if (escaped[i] != '\\' || i + 1 == escaped.size()) {
        shown.text += escaped[i];
        continue;
      }
      // Stepping over the escaped character keeps an escaped backslash followed by an n from
      // turning into a line end. A backslash that ends the line is kept as it is.
      const char next = escaped[++i];
      shown.text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    texts.push_back(shown);
  }
  return texts;
}

bool ProgramRun::ShowedText(const std::string& text) const {
  const std::vector<ShownText> texts = Texts();
  // The whole text must match, not a part of it. Shots are passed over because their text is a
  // file name.
  return std::any_of(texts.begin(), texts.end(), [&text](const ShownText& shown) {
    return shown.kind != ShownText::kShot && shown.text == text;
  });
}

// Counts from the first row as the selected one: row 1 is Enter alone, row 3 is two Downs and
// Enter.
std::string MenuRow(int row) {
  std::string keys;
  for (int i = 1; i < row; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}

}  // namespace kltest
