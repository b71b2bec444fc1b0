// The two ways the program ends outside a normal return: Halt and the run-time error.
#include "platform/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"

namespace {
std::string& Farewell() {
  static std::string line;
  return line;
}
}  // namespace

void SetCloseFarewell(const std::string& line) {
  Farewell() = line;
}

const std::string& CloseFarewell() {
  return Farewell();
}

void Halt(int exitCode) {
  // A prompt or message written without a line end still reaches the log and the terminal.
  FlushConsoleLine();
  CurrentBackend().Exit(exitCode);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(exitCode);
}

void RunError(int code, const std::string& message) {
  // Exit codes are taken modulo 256: a code that would read as success becomes 1.
  int exitCode = (code & 0xFF) != 0 ? code : 1;
  std::string text = "Errore di esecuzione " + std::to_string(code) + ": " + message;
  FlushConsoleLine();
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", Cp437ToUtf8(text).c_str());
  WriteLn(text);
  Halt(exitCode);
}

void IgnoreFileSizeLimitSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
