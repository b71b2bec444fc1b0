// The state of a program that has just started, for each test: the fake backend with an
// empty keyboard, a clear console, the graphics screen started with the built-in driver and
// fonts (or left off), a full heap budget, a new session and an empty scratch folder as the
// working directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/fake_backend.h"
#include "support/files.h"
#include "support/screen.h"

namespace kltest {

class FreshProgram : public ::testing::Test {
 protected:
  // Whether SetUp starts the graphics screen.
  enum class Graphics { kStarted, kOff };
  explicit FreshProgram(Graphics graphics = Graphics::kStarted) : graphics_(graphics) {}

  void SetUp() override;
  void TearDown() override;

  // Start the graphics screen in the program's mode from the built-in driver and fonts.
  static void StartBuiltInGraphics();
  // The program fresh again within the same test, as SetUp left it: a new fake backend record
  // and script, keyboard, console, screen, heap budget and session; the folder and its files
  // stay.
  void Restart();
  // At the next wait for a key: remember page 0 as it is shown, then queue the keys.
  void ShotThenType(Page& shot, const std::string& keys);

  FakeIo fake;
  ScratchFolder folder;
  // Heap bytes in use once the program state was set up.
  long heapInUseAtStart = 0;

 private:
  Graphics graphics_;
};

}  // namespace kltest
