// Storing a file whole or not at all, and the lock that programs sharing a folder take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "support/fake_backend.h"
#include "support/files.h"

namespace {

using namespace kltest;

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.Enter(); }
  // A test may take the folder's write permission away.
  void TearDown() override { fs::permissions(folder.path(), fs::perms::owner_all); }
  // Every name in the folder, hidden ones included: a store leaves nothing of its own.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.insert(entry.path().filename());
    }
    return names;
  }
  static mode_t Mode(const std::string& name) {
    struct stat info;
    return ::lstat(name.c_str(), &info) == 0 ? info.st_mode : 0;
  }

  kltest::ScratchFolder folder;
};

TEST_F(StoreFileTest, NewAndReplacedFilesGetTheWholeContent) {
  const mode_t mask = ::umask(022);
  EXPECT_EQ(StoreFile("Nuovo.FCT", "Barx\r\n"), 0);
  EXPECT_EQ(ReadFile("Nuovo.FCT"), "Barx\r\n");
  EXPECT_EQ(Mode("Nuovo.FCT") & 07777, 0644u) << "the permissions any new file gets";

  // A name that exists in another case is the same file, as on DOS; it keeps its permissions.
  WriteFile("vecchio.dwg", "old");
  fs::permissions("vecchio.dwg", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(StoreFile("VECCHIO.DWG", std::string(300000, 'n')), 0);
  EXPECT_EQ(ReadFile("vecchio.dwg"), std::string(300000, 'n'));
  EXPECT_EQ(Mode("vecchio.dwg") & 07777, 0600u);

  // A link is never written through: the new file takes its place, and the file it named
  // stays as it was.
  fs::create_directory("archivio");
  WriteFile("archivio/vero.fct", "old");
  fs::create_symlink("archivio/vero.fct", "link.fct");
  EXPECT_EQ(StoreFile("link.fct", "new"), 0);
  EXPECT_TRUE(S_ISREG(Mode("link.fct")));
  EXPECT_EQ(ReadFile("link.fct"), "new");
  EXPECT_EQ(ReadFile("archivio/vero.fct"), "old");
  EXPECT_EQ(StoreFile("archivio\\vuoto.fct", ""), 0);
  EXPECT_TRUE(fs::exists("archivio/vuoto.fct"));
  EXPECT_EQ(fs::file_size("archivio/vuoto.fct"), 0u);

  EXPECT_EQ(Entries(), (std::set<std::string>{"Nuovo.FCT", "archivio", "link.fct", "vecchio.dwg"}));
  std::set<std::string> inFolder;
  for (const auto& entry : fs::directory_iterator("archivio")) {
    inFolder.insert(entry.path().filename());
  }
  EXPECT_EQ(inFolder, (std::set<std::string>{"vero.fct", "vuoto.fct"}));
  ::umask(mask);
}

// A store never writes through a symbolic link, wherever it points: the link itself is
// replaced by a regular file in the folder with the new content and the permissions of a new
// file, and what it pointed at stays as it was.
TEST_F(StoreFileTest, ALinkIsReplacedByAFileAndWhatItNamedStays) {
  const mode_t mask = ::umask(022);
  const fs::path outside = folder.path().string() + ".fuori";
  fs::create_directories(outside / "cartella.fct");
  WriteFile(outside / "vittima.dwg", "the other file");
  fs::permissions(outside / "vittima.dwg", fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    const char* what;
    std::string link;   // the link's name in the folder
    std::string typed;  // the name the store is given
    fs::path target;
  };
  const Case cases[] = {
      {"to a file outside", "cubo.dwg", "cubo.dwg", outside / "vittima.dwg"},
      {"in another case", "cubo2.dwg", "CUBO2.DWG", outside / "vittima.dwg"},
      {"relative, to the folder above", "su.dwg", "su.dwg",
       "../" + outside.filename().string() + "/vittima.dwg"},
      {"to a folder", "cartella.fct", "cartella.fct", outside / "cartella.fct"},
      {"dangling", "perso.fct", "perso.fct", outside / "manca.fct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_symlink(c.target, c.link);
    EXPECT_EQ(StoreFile(c.typed, "new bytes"), 0);
    EXPECT_TRUE(S_ISREG(Mode(c.link)));
    EXPECT_EQ(Mode(c.link) & 07777, 0644u) << "the permissions any new file gets";
    EXPECT_EQ(ReadFile(c.link), "new bytes");
    EXPECT_EQ(ReadFile(outside / "vittima.dwg"), "the other file");
    EXPECT_TRUE(fs::is_directory(outside / "cartella.fct"));
    EXPECT_FALSE(fs::exists(outside / "manca.fct"));
  }
  EXPECT_EQ(Entries(), (std::set<std::string>{"cartella.fct", "cubo.dwg", "cubo2.dwg", "perso.fct",
                                              "su.dwg"}));
  fs::remove_all(outside);
  ::umask(mask);
}

// What a store killed half way leaves (a hidden temporary of the store's own shape) goes with
// the next store into that folder once it is a minute old: younger ones may be another
// program's store at work. Nothing else is touched, hidden files of the user's included.
TEST_F(StoreFileTest, TheNextStoreRemovesTemporariesLeftOlderThanAMinute) {
  const auto age = [](const std::string& name, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  struct Case {
    const char* name;
    int seconds;  // how old it is
    bool goes;
  };
  const Case cases[] = {
      {".trott.fct.kinelab-a1b2c3", 120, true},
      {".cubo.dwg.kinelab-zzzzzz", 3600 * 24, true},
      {".shot.png.kinelab-000000", 61, true},
      {".trott.fct.kinelab-d4e5f6", 10, false},  // perhaps a store at work
      {".profile.old123", 3600, false},          // the user's own
      {".trott.fct.kinelab-abc", 3600, false},   // not the store's shape
      {"trott.fct.kinelab-a1b2c3", 3600, false},
      {".trott.fct.kinelab-ABCDEF", 3600, false},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, "left");
    age(c.name, c.seconds);
  }
  // Not a file: a folder and a link of the shape stay.
  fs::create_directory(".cartella.kinelab-q1w2e3");
  age(".cartella.kinelab-q1w2e3", 3600);
  fs::create_symlink("trott.fct", ".link.fct.kinelab-r4t5y6");
  age(".link.fct.kinelab-r4t5y6", 3600);
  fs::create_directory("altra");
  WriteFile("altra/.x.fct.kinelab-u7i8o9", "left");
  age("altra/.x.fct.kinelab-u7i8o9", 3600);

  ASSERT_EQ(StoreFile("nuovo.fct", "new"), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(fs::symlink_status(c.name)), !c.goes) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(".cartella.kinelab-q1w2e3"));
  EXPECT_TRUE(fs::is_symlink(".link.fct.kinelab-r4t5y6"));
  EXPECT_TRUE(fs::exists("altra/.x.fct.kinelab-u7i8o9")) << "another folder is not looked at";
  EXPECT_EQ(ReadFile("nuovo.fct"), "new");
}

// A name as long as a folder takes is stored, new and again over itself: the temporary
// beside it must not need a longer name than the file.
TEST_F(StoreFileTest, ANameAsLongAsTheFolderTakesIsStored) {
  const std::string name = std::string(251, 'a') + ".png";
  ASSERT_EQ(name.size(), 255u);
  EXPECT_EQ(StoreFile(name, "first"), 0);
  EXPECT_EQ(StoreFile(name, "second"), 0);
  EXPECT_EQ(ReadFile(name), "second");
  EXPECT_EQ(Entries(), (std::set<std::string>{name}));
}

TEST_F(StoreFileTest, FailuresLeaveTheOldFileAndNothingElse) {
  WriteFile("trott.fct", "the old motion");
  ASSERT_EQ(mkfifo("tubo.fct", 0644), 0);
  fs::create_directory("cartella.fct");
  WriteFile("protetto.fct", "protected");
  fs::permissions("protetto.fct", fs::perms::owner_read);
  const bool isRoot = ::geteuid() == 0;
  struct Case {
    const char* what;
    std::string name;
    int code;
  };
  const Case cases[] = {
      // A FIFO nobody reads would block a plain open for ever.
      {"fifo", "tubo.fct", 5},
      {"folder", "cartella.fct", 5},
      {"missing_folder", "manca\\nuovo.fct", 2},
      {"read_only", "protetto.fct", isRoot ? 0 : 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StoreFile(c.name, "new bytes"), c.code);
  }
  EXPECT_TRUE(S_ISFIFO(Mode("tubo.fct")));
  EXPECT_TRUE(fs::is_directory("cartella.fct"));
  if (!isRoot) {
    EXPECT_EQ(ReadFile("protetto.fct"), "protected");
  }

  // A size limit (as ulimit -f gives) refuses the bytes part of the way: the old file stays.
  int code = 0;
  {
    const FileSizeLimit limit(4096);
    code = StoreFile("trott.fct", std::string(10000, 'n'));
  }
  EXPECT_EQ(code, 101);
  EXPECT_EQ(ReadFile("trott.fct"), "the old motion");

  // A folder that takes no new file (not even for root, through its permissions alone, so
  // this part counts only for other users).
  if (!isRoot) {
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(StoreFile("trott.fct", "new"), 5);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile("trott.fct"), "the old motion");
  }
  EXPECT_EQ(Entries(),
            (std::set<std::string>{"cartella.fct", "protetto.fct", "trott.fct", "tubo.fct"}));
}

// A backend that keeps the files elsewhere too (the browser's storage) gets each complete new
// content, under the name that takes it, before the name changes; one it could not keep is a
// write the disk refused: the name keeps its old content and nothing is left behind.
TEST_F(StoreFileTest, TheBackendKeepsEachNewContentBeforeTheNameTakesIt) {
  FakeIo io;
  InstallFakeBackend(io);
  WriteFile("trott.fct", "the old motion");
  std::vector<std::pair<std::string, std::string>> kept;
  bool keeps = true;
  io.keepFile = [&](const std::string& path, const std::string& bytes) {
    // At this moment the name still holds what it held before (or nothing).
    const std::string before = fs::exists(path) ? ReadFile(path) : "-";
    kept.emplace_back(fs::path(path).filename(), bytes + "|" + before);
    return keeps;
  };
  EXPECT_EQ(StoreFile("TROTT.FCT", "the new motion"), 0);
  EXPECT_EQ(ReadFile("trott.fct"), "the new motion");
  EXPECT_EQ(StoreFile("nuovo.fct", "x"), 0);

  keeps = false;
  EXPECT_EQ(StoreFile("trott.fct", "a motion the storage refused"), 101);
  EXPECT_EQ(ReadFile("trott.fct"), "the new motion");
  EXPECT_EQ(StoreFile("altro.fct", "refused too"), 101);
  EXPECT_EQ(Entries(), (std::set<std::string>{"nuovo.fct", "trott.fct"}));

  using Kept = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(kept, (Kept{{"trott.fct", "the new motion|the old motion"},
                        {"nuovo.fct", "x|-"},
                        {"trott.fct", "a motion the storage refused|the new motion"},
                        {"altro.fct", "refused too|-"}}));
}

// Two programs storing one name over and over: whoever looks finds one complete content,
// never a mixture or a cut file.
TEST_F(StoreFileTest, TwoProgramsStoringOneNameNeverMixTheirBytes) {
  const std::string a(200000, 'a');
  const std::string b(150000, 'b');
  WriteFile("comune.fct", a);
  auto writer = [](const std::string& bytes) {
    const pid_t pid = fork();
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < 60; ++i) failures += StoreFile("comune.fct", bytes) != 0;
      _exit(failures == 0 ? 0 : 1);
    }
    return pid;
  };
  const pid_t first = writer(a);
  const pid_t second = writer(b);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  int looks = 0;
  int finished = 0;
  int status = 0;
  std::set<std::string> seen;
  while (finished < 2) {
    const std::string now = ReadFile("comune.fct");
    ASSERT_TRUE(now == a || now == b) << "a file of " << now.size() << " bytes";
    seen.insert(now.substr(0, 1));
    ++looks;
    if (waitpid(-1, &status, WNOHANG) > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a store failed";
      ++finished;
    }
  }
  EXPECT_GT(looks, 1);
  EXPECT_EQ(Entries(), (std::set<std::string>{"comune.fct"}));
}

TEST_F(StoreFileTest, OneProgramAtATimeHoldsTheLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    FileLock lock;
    const bool taken = lock.Acquire("num.uty.lock", 1000);
    const char c = taken ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    _exit(taken ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  FileLock lock;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(lock.Acquire("NUM.UTY.LOCK", 50)) << "held by the other program";
  EXPECT_TRUE(lock.Acquire("num.uty.lock", 10000)) << "let go when the other program ends";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  lock.Release();
  EXPECT_TRUE(lock.Acquire("num.uty.lock", 0)) << "free again";
  // A FIFO is no lock file.
  ASSERT_EQ(mkfifo("tubo.lock", 0644), 0);
  EXPECT_FALSE(lock.Acquire("tubo.lock", 0));
  close(ready[0]);
  close(ready[1]);
}

// ---- faults injected by strace into a program that stores one file ---------------

const std::string kHelper = KINELAB_BINARY_DIR "/tests/store-file-helper";

class InjectedFaults : public StoreFileTest {
 protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    ASSERT_EQ(std::system("command -v strace > /dev/null"), 0)
        << "strace is missing: scripts/packages.sh lists it among the test packages";
    WriteFile("trott.fct", kOld);
    // Beside the test's folder, which must hold nothing but what the store leaves.
    content_ = folder.path().string() + ".content";
    WriteFile(content_, kNew);
  }
  void TearDown() override {
    fs::remove(content_);
    StoreFileTest::TearDown();
  }
  // Run the helper storing the new content as trott.fct under strace with one injection
  // (into the calls that name onlyPath, when one is given); the helper's exit code, or
  // -signal when a signal ended it.
  int StoreUnder(const std::string& injection, const std::string& onlyPath = "") {
    // Only the call that gets the fault is traced: strace injects into traced calls.
    const std::string call = injection.substr(0, injection.find(':'));
    // A path is matched as the program spells it; strace is not to say how it resolved it.
    const std::string paths =
        onlyPath.empty() ? " -qq" : " --quiet=attach,exit,path-resolution -P '" + onlyPath + "'";
    // The leak checker of a sanitized build cannot stop the program's threads under a tracer.
    const std::string command = "exec env ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null" +
                                paths + " -e trace=" + call + " -e inject=" + injection + " '" +
                                kHelper + "' trott.fct '" + content_ + "'";
    const int status = std::system(command.c_str());
    // strace ends itself with the signal that ended the program.
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    if (!WIFEXITED(status)) return -1;
    // strace gives the traced program's exit code, and 128 + n for a signal n.
    return WEXITSTATUS(status) > 128 ? -(WEXITSTATUS(status) - 128) : WEXITSTATUS(status);
  }
  std::string content_;
  const std::string kOld = std::string(5000, 'o');
  const std::string kNew = std::string(700000, 'n') + "end";
};

// A disk that fills, a sync that fails, a rename that is refused: the store reports it and
// the old file and the folder are as they were.
TEST_F(InjectedFaults, EveryFailedStepLeavesTheOldFile) {
  struct Case {
    const char* injection;
    int code;
  };
  const Case cases[] = {
      {"write:error=ENOSPC", 101}, {"write:error=EDQUOT", 101}, {"fsync:error=ENOSPC", 101},
      {"fsync:error=EIO", 101},    {"rename:error=EACCES", 5},  {"rename:error=ENOSPC", 101},
      {"fchmod:error=EPERM", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.injection);
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer writes to a pipe of its own to probe memory and stops the program
    // when such a write fails; a refused write of the store itself is tested through a size
    // limit (FailuresLeaveTheOldFileAndNothingElse) in that build.
    if (std::string(c.injection).rfind("write:", 0) == 0) continue;
#endif
    EXPECT_EQ(StoreUnder(c.injection), c.code);
    EXPECT_TRUE(ReadFile("trott.fct") == kOld) << "the old file changed";
    EXPECT_EQ(Entries(), (std::set<std::string>{"trott.fct"}));
  }
  EXPECT_EQ(StoreUnder("getpid:error=ENOSYS"), 0) << "without a fault the store succeeds";
  EXPECT_TRUE(ReadFile("trott.fct") == kNew);
}

// Only "no such file" tells that a name is free: when looking at it fails in any other way,
// nothing is stored, and the file that may well be there stays as it was.
TEST_F(InjectedFaults, ANameThatCannotBeLookedAtIsNotReplaced) {
  struct Case {
    const char* error;
    int code;
  };
  for (const Case& c :
       {Case{"EIO", 101}, Case{"EACCES", 5}, Case{"EPERM", 5}, Case{"ENOSPC", 101}}) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(StoreUnder(std::string("newfstatat:error=") + c.error, "trott.fct"), c.code);
    EXPECT_TRUE(ReadFile("trott.fct") == kOld) << "the old file changed";
    EXPECT_EQ(Entries(), (std::set<std::string>{"trott.fct"}));
  }
}

// The program killed at each system call that opens, writes, syncs, closes or renames, one
// after the other until a run completes: the name holds the old content or all of the new
// one, and what a kill leaves behind is a hidden name no archive mask lists.
TEST_F(InjectedFaults, AKillAtAnyStepLeavesTheOldOrTheNewFile) {
  int kills = 0;
  for (const char* call : {"openat", "fchmod", "write", "fsync", "close", "rename"}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(n));
      WriteFile("trott.fct", kOld);
      const int code = StoreUnder(std::string(call) + ":signal=KILL:when=" + std::to_string(n));
      const std::string now = ReadFile("trott.fct");
      ASSERT_TRUE(now == kOld || now == kNew) << "a file of " << now.size() << " bytes";
      for (const std::string& name : Entries()) {
        if (name == "trott.fct") continue;
        EXPECT_EQ(name.rfind(".trott.fct.kinelab-", 0), 0u) << name;
        EXPECT_FALSE(WildcardMatch("*.fct", name)) << name;
        fs::remove(name);
      }
      if (code == 0) {
        EXPECT_TRUE(now == kNew) << "a completed store left the old file";
        break;
      }
      ASSERT_EQ(code, -SIGKILL);
      ++kills;
      ASSERT_LT(n, 200) << "the store never completes";
    }
  }
  EXPECT_GT(kills, 10);
}

}  // namespace
