// The console's number reader on any typed keys: the reads take the blank-separated words of
// the lines as the line editor leaves them (Backspace, extended keys and controls dropped,
// 127 characters at most), one word each, and never wait for a key beyond the last line
// that was typed whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console.h"

namespace {

// The words of the lines that end with Enter, as the person sees them once edited.
std::vector<std::string> TypedWords(const std::string& keys) {
  std::vector<std::string> words;
  std::string line;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto code = static_cast<uint8_t>(keys[i]);
    if (code == 0) {
      ++i;  // the scan code of an extended key
    } else if (code == 13) {
      std::string word;
      for (char c : line + ' ') {
        if (c == ' ' || c == '\t') {
          if (!word.empty()) words.push_back(word);
          word.clear();
        } else {
          word += c;
        }
      }
      line.clear();
    } else if (code == 8) {
      if (!line.empty()) line.pop_back();
    } else if (code >= 32 && line.size() < 127) {
      line += keys[i];
    }
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::vector<uint8_t> kinds = input.ConsumeBytes<uint8_t>(input.ConsumeIntegral<uint8_t>());
  const std::string keys = input.ConsumeRemainingBytesAsString();
  const std::vector<std::string> words = TypedWords(keys);

  fuzz_support::FreshInput();
  fuzz_support::ExpectKeys(fuzz_support::WhenKeysRunOut::kFail);
  for (char c : keys) PushKey(static_cast<uint8_t>(c));

  // One read for each whole word typed, reals and integers as the kinds say.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool real = i >= kinds.size() || (kinds[i] & 1);
    if (real) {
      double value = 0.5, expected = 0.5;
      const bool ok = ReadReal(value);
      const bool expectedOk = ParseReal(words[i], expected);
      FUZZ_CHECK(ok == expectedOk && value == expected,
                 "read " + std::to_string(i + 1) + " does not take the word \"" + words[i] + "\"");
      if (ok) FUZZ_CHECK(std::isfinite(value), "a real read is not finite");
    } else {
      int16_t value = 3, expected = 3;
      const bool ok = ReadInteger(value);
      const bool expectedOk = ParseInteger(words[i], expected);
      FUZZ_CHECK(ok == expectedOk && value == expected,
                 "read " + std::to_string(i + 1) + " does not take the word \"" + words[i] + "\"");
    }
  }
  ClearKeys();
  ResetConsoleForTests();
  return 0;
}
