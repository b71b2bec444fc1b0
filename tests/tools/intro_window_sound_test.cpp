// The real kineintro from the build tree, in a window on a virtual display of the test's
// own, started in an empty folder (the driver is found beside the program), its sound taken
// from SDL's disk audio driver, which writes what the sound card would play into a file and
// asks for it at a pace of its own: every tone of the falling title is there, each as long
// as the intro times it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "intro/intro.h"
#include "support/files.h"
#include "support/sound.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The sample rate the window opens its sound with.
constexpr int kRate = 48000;
// The fade at each end of a tone.
constexpr double kRampMs = 4.0;

// A virtual X display of our own: Xvfb picks a free number and tells it through a pipe.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The display's name, empty when it did not start.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

bool XvfbInstalled() {
  return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// The samples the device has written so far (none while the file is empty or missing).
std::vector<float> ReadSamples(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  std::vector<float> samples(error ? 0 : size / sizeof(float));
  if (samples.empty()) return samples;
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(float));
  return samples;
}

}  // namespace

TEST(IntroWindowSound, EveryToneOfTheTitleSoundsAsLongAsTheIntroTimesIt) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  const fs::path program = fs::path(KINELAB_BINARY_DIR) / "intro" / "kineintro";
  ASSERT_TRUE(fs::exists(program)) << program;
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  kltest::ScratchFolder folder;
  const fs::path sound = folder / "sound.raw";

  const pid_t intro = fork();
  if (intro == 0) {
    // A process group of its own, so that both processes of the intro can be ended at once.
    setpgid(0, 0);
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    // Nothing of the intro goes to the test's own output, which would stay open as long as
    // an intro left behind by a failed test runs.
    const int null = open("/dev/null", O_WRONLY);
    const int log = open("intro-stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, STDOUT_FILENO);
    if (log >= 0) dup2(log, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(intro, 0);
  setpgid(intro, intro);

  // The title has fallen once all its tones are heard and half a second of silence follows:
  // the intro then waits for a key under its requirement line.
  std::vector<TitleRow> rows = TitleRows();
  std::size_t letters = 0;
  for (const TitleRow& row : rows) letters += row.letters.size();
  std::vector<kltest::SoundHeard> sounds;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(250ms);
    const std::vector<float> samples = ReadSamples(sound);
    sounds = kltest::SoundsIn(samples, kRate);
    if (sounds.size() >= letters &&
        static_cast<int64_t>(samples.size()) - sounds.back().last > kRate / 2) {
      break;
    }
    if (waitpid(intro, nullptr, WNOHANG) == intro) break;
  }
  kill(-intro, SIGTERM);
  std::this_thread::sleep_for(2s);
  kill(-intro, SIGKILL);
  waitpid(intro, nullptr, 0);

  // One tone a letter, in the order the rows fall, each of its row's pitch and length.
  std::string heard;
  for (const kltest::SoundHeard& s : sounds) {
    heard += " " + std::to_string(1000.0 * s.Samples() / kRate - kRampMs).substr(0, 5) + "ms@" +
             std::to_string(1000.0 * s.first / kRate).substr(0, 7);
  }
  SCOPED_TRACE("heard:" + heard);
  ASSERT_EQ(sounds.size(), letters) << "tones heard";
  std::size_t i = 0;
  for (const TitleRow& row : rows) {
    for (std::size_t k = 0; k < row.letters.size(); ++k, ++i) {
      SCOPED_TRACE(::testing::Message()
                   << "tone " << i << " (" << row.toneHz << " Hz, " << ToneMs(row.step) << " ms)");
      // A tone sounds from its start until its fade out ends, a fade after its stop.
      const double ms = 1000.0 * sounds[i].Samples() / kRate - kRampMs;
      EXPECT_NEAR(ms, ToneMs(row.step), 1.5);
      EXPECT_NEAR(sounds[i].hz, row.toneHz, row.toneHz * 0.15);
    }
  }
}
