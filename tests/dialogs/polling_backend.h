// The widget tests' recording, with scripted actions also run when the program polls the
// keyboard without waiting, as the dialogs do while a picture stays up "until a key is
// waiting". A poll loop that never gets a key ends the test instead of hanging.
#pragma once

#include <memory>

#include "ui/widget_test_support.h"

namespace widget_test {

class PollingBackend final : public RecordingBackend {
 public:
  using RecordingBackend::RecordingBackend;
  void PumpInput(bool blocking) override {
    // A single poll (a keyboard flush) gets nothing; a poll loop gets the next action.
    if (!blocking && ++idlePolls_ < kPollsBeforeAction) {
      r_.now += 1;
      return;
    }
    if (r_.onWait.empty()) throw NoMoreKeys();
    idlePolls_ = 0;
    ++r_.waits;
    auto next = std::move(r_.onWait.front());
    r_.onWait.pop_front();
    next();
  }

 private:
  static constexpr long kPollsBeforeAction = 50;
  long idlePolls_ = 0;
};

// A folder test whose scripted actions also answer keyboard polls.
class PollingFolderTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    SetBackend(std::make_unique<PollingBackend>(rec));
  }
};

}  // namespace widget_test
