// A headless backend for dialog tests: keys come only from the queue the test fills, tones
// and console lines are recorded, and a key awaited after the queue ran dry ends the test
// program with a clear message instead of hanging.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"

struct TestRecord {
  std::vector<unsigned> tones;  // every Sound frequency, in order (NoSound not recorded)
  std::vector<std::string> consoleLines;
  uint64_t now = 0;
};

class TestBackend final : public Backend {
 public:
  explicit TestBackend(TestRecord* record) : record_(record) {}
  bool HasDisplay() override { return true; }
  void Present(ScreenMode) override {}
  void PumpInput(bool blocking) override {
    if (blocking) {
      std::fprintf(stderr, "test: a key was awaited after the scripted keys ran out\n");
      std::fflush(stderr);
      std::abort();
    }
    record_->now += 1;
  }
  uint64_t NowMs() override { return record_->now; }
  void Delay(unsigned ms) override { record_->now += ms; }
  void Tone(unsigned hz) override {
    if (hz != 0) record_->tones.push_back(hz);
  }
  void ConsoleLine(const std::string& utf8) override { record_->consoleLines.push_back(utf8); }
  void Exit(int) override {}

 private:
  TestRecord* record_;
};

// Install a fresh test backend over a reset console and screen; the record lives in the fixture.
inline void InstallTestBackend(TestRecord& record) {
  record = TestRecord{};
  SetBackend(std::make_unique<TestBackend>(&record));
  ClearKeys();
  ResetConsoleForTests();
  ResetGraphicsForTests();
}

// The text of console row (1-based), trailing blanks removed, as code page 437 bytes.
inline std::string ConsoleRow(int row) {
  const ConsoleCell* cells = ConsoleCells();
  std::string text;
  for (int c = 0; c < kConsoleColumns; ++c) {
    text += static_cast<char>(cells[(row - 1) * kConsoleColumns + c].ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The colour attribute of one console cell (1-based column and row).
inline int ConsoleAttr(int column, int row) {
  return ConsoleCells()[(row - 1) * kConsoleColumns + (column - 1)].attr;
}

// Every console row as UTF-8, joined by line ends (for failure messages and searches).
inline std::string ConsoleText() {
  std::string all;
  for (int r = 1; r <= kConsoleRows; ++r) all += Cp437ToUtf8(ConsoleRow(r)) + "\n";
  return all;
}

// Queue typed text followed by Enter.
inline void TypeLine(const std::string& utf8) {
  PushTypedText(utf8);
  PushKey(13);
}
