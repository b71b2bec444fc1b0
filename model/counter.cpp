// The run counter num.uty and the label switches of cmem.uty.
#include "model/counter.h"

#include <charconv>
#include <cstdint>

#include "platform/console.h"
#include "platform/files.h"

namespace {

const char* const kSettingsFile = "cmem.uty";
const char* const kCounterFile = "num.uty";
// Held by a program while it reads and replaces the counter, so that programs started
// together in one folder take one number each. The counter itself cannot carry the lock:
// its replacement is a new file.
const char* const kCounterLock = "num.uty.lock";
// How long a program waits for the others before it runs without updating the counter.
constexpr int kCounterLockWaitMs = 15000;
const char* const kSettingsHeading = "File di controllo della finestra di memoria libera";
// The settings file is read line by line up to this many characters.
constexpr std::size_t kSettingsLineLength = 80;

std::string NextSettingsLine(TextFile& file) {
  std::string line;
  if (!file.ReadLine(line, kSettingsLineLength)) return "";
  return line;
}

// What a start finds in the counter file.
struct CounterContent {
  // A counter that is there and cannot be read (refused, a read error, no regular file) is
  // left as it is: the run goes without a number of its own rather than start the count again.
  bool readable = true;
  // The number at the start of the file (blanks and line ends before it skipped); 1 when
  // there is no file, or when it does not start with a 32-bit integer.
  int32_t number = 1;
};

CounterContent ReadCounter() {
  TextFile file;
  if (!file.OpenRead(kCounterFile)) return {file.IoResult() == kIoFileNotFound, 1};
  std::string line;
  std::string token;
  while (file.ReadLine(line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    std::size_t end = line.find_first_of(" \t", start);
    token = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    break;
  }
  if (!file.Close()) return {false, 1};
  const char* first = token.c_str() + (!token.empty() && token[0] == '+');
  const char* last = token.c_str() + token.size();
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (token.empty() || ec != std::errc() || end != last) return {true, 1};
  return {true, value};
}

}  // namespace

void UpdateSessionCounter(Session& session) {
  session.memoryWindowOn = false;
  session.sessionNumberOn = false;
  // A settings file that exists but cannot be opened counts as absent: the switches
  // only choose what the screens show, which is no reason to end the run.
  TextFile settings;
  if (FileFound(kSettingsFile) && settings.OpenRead(kSettingsFile)) {
    std::string line = NextSettingsLine(settings);
    if (line == kSettingsHeading) line = NextSettingsLine(settings);
    session.memoryWindowOn = line == "Mem-On";
    session.sessionNumberOn = NextSettingsLine(settings) == "Num-On";
    settings.Close();
  }

  // Without the lock (another start held it too long, or it cannot be taken) the counter is
  // not read either: this run goes without counting, and says so as a failed write does.
  FileLock lock;
  const CounterContent counter =
      lock.Acquire(kCounterLock, kCounterLockWaitMs) ? ReadCounter() : CounterContent{false, 1};
  session.sessionNumber = counter.number;
  const int32_t next = session.sessionNumber == INT32_MAX ? 1 : session.sessionNumber + 1;
  // Replaced whole: a kill at any moment leaves the old number or the new one.
  const bool stored = counter.readable && !CannotCreate(kCounterFile) &&
                      StoreFile(kCounterFile, std::to_string(next)) == 0;
  lock.Release();
  if (!stored && session.sessionNumberOn) {
    ClrScr();
    WriteLn("Disco protetto, o errore generale di scrittura:");
    WriteLn("non \x8A possibile aggiornare il numero della sessione.");
    WriteLn("Premere un tasto per continuare");
    ReadKey();
  }
}
