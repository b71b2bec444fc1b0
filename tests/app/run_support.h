// Whole-program runs for the app tests: kinelab-run started as a subprocess in a fresh
// folder whose working directory is seeded with the files a run needs, its log read back,
// and its shots read as palette indices for pixel assertions.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/screen.h"

namespace run_test {

using kltest::ReadRgbPicture;
using kltest::RgbPicture;

namespace fs = std::filesystem;

inline const fs::path kRunner = fs::path(KINELAB_BINARY_DIR) / "tools" / "kinelab-run";
inline const fs::path kData = fs::path(KINELAB_DATA_SOURCE_DIR);

// The whole content of a file (empty when it cannot be read), and a text cut into lines.
inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A shot as palette indices (-1 for a colour outside the palette).
struct Shot {
  int width = 0, height = 0;
  std::vector<int> pixels;
  int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Shot&) const = default;
  // Pixels of one colour in the absolute rectangle (x1, y1)-(x2, y2).
  int Count(int colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
    }
    return n;
  }
};

inline Shot ReadShot(const fs::path& path) {
  const RgbPicture picture = ReadRgbPicture(path);
  Shot out;
  out.width = picture.width;
  out.height = picture.height;
  out.pixels.resize(picture.rgb.size(), -1);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    for (int c = 0; c < 16; ++c) {
      if (PaletteRgb(c) == picture.rgb[i]) {
        out.pixels[i] = c;
        break;
      }
    }
  }
  return out;
}

// Each test has a folder of its own; the program runs in its "work" subfolder.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kinelab-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    work = root / "work";
    fs::create_directory(work);
  }
  void TearDown() override {
    if (!HasFailure() && std::getenv("KEEP_RUNS") == nullptr) fs::remove_all(root);
  }

  // Copy shipped data files into the working directory.
  void Seed(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      fs::copy_file(kData / name, work / name, fs::copy_options::overwrite_existing);
    }
  }
  void SeedAllArchives() {
    for (const auto& entry : fs::directory_iterator(kData)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".dwg" || ext == ".fct") Seed({entry.path().filename().string()});
    }
  }
  void WriteWorkFile(const std::string& name, const std::string& bytes) {
    std::ofstream(work / name, std::ios::binary) << bytes;
  }
  std::string ReadWorkFile(const std::string& name) const { return ReadAll(work / name); }

  // Run kinelab (or another build) with the script; the runner's exit code.
  int Run(const std::string& script, const std::string& options = "") {
    std::ofstream(root / "script.txt") << script;
    const std::string command = "cd '" + root.string() + "' && '" + kRunner.string() +
                                "' --dir work --log run.log " + options +
                                " script.txt > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    log.clear();
    std::ifstream in(root / "run.log");
    for (std::string line; std::getline(in, line);) log.push_back(line);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Shot ShotNamed(const std::string& name) const { return ReadShot(root / name); }
  int LogCount(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  bool LogHas(const std::string& line) const { return LogCount(line) > 0; }
  // Index of a log line (-1 when absent), to check the order of events.
  int LogIndex(const std::string& line) const {
    auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  }
  std::string LogText() const {
    std::string all;
    for (const std::string& l : log) all += l + "\n";
    return all;
  }

  fs::path root;
  fs::path work;
  std::vector<std::string> log;
};

// Script pieces for the fixed parts of every run.
inline const std::string kPastTitle = "key Enter\nkey Enter\n";
// Choose the n-th row (1-based) of the main menu.
inline std::string MenuRow(int row) {
  std::string keys;
  for (int i = 1; i < row; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}

}  // namespace run_test
