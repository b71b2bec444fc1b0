// Tests of the headless backend itself: a fresh program, with the headless backend in place
// of the fake, running a given script and logging into the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "support/fresh_program.h"

class HeadlessBackendTest : public kltest::FreshProgram {
 protected:
  HeadlessBackendTest() : FreshProgram(Graphics::kOff) {}
  void SetUp() override {
    FreshProgram::SetUp();
    Install({});
  }

  // Install a headless backend that runs the given script steps and logs into log_.
  void Install(std::vector<ScriptStep> script) {
    HeadlessOptions options;
    options.script = std::move(script);
    options.log = [this](const std::string& line) {
      log_.push_back(line);
      return true;
    };
    SetBackend(MakeHeadlessBackend(std::move(options)));
    ClearKeys();
    log_.clear();
  }

  std::vector<std::string> log_;
};
