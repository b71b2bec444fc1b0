// A fresh console, keyboard and headless backend for each test, with its log kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/headless/headless_backend.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Install({}); }
  // The backend logs into this fixture: it must not outlive it.
  void TearDown() override { SetBackend(nullptr); }

  // Install a headless backend that runs the given script steps and logs into log_.
  void Install(std::vector<ScriptStep> script) {
    HeadlessOptions options;
    options.script = std::move(script);
    options.log = [this](const std::string& line) { log_.push_back(line); };
    SetBackend(MakeHeadlessBackend(std::move(options)));
    ClearKeys();
    ResetConsoleForTests();
    log_.clear();
  }

  // The text of console row (1-based), trailing blanks removed.
  static std::string Row(int row) {
    std::string text;
    for (int col = 0; col < kConsoleColumns; ++col) {
      text += static_cast<char>(ConsoleCells()[(row - 1) * kConsoleColumns + col].ch);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  std::vector<std::string> log_;
};
