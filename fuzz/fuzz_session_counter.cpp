// The start-up reading of cmem.uty and num.uty on any contents: the run goes on, the next
// run's number is stored, and the next start-up reads exactly that number and the same
// switches.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "model/counter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const uint8_t present = input.ConsumeIntegral<uint8_t>();
  const std::string settings = input.ConsumeRandomLengthString(512);
  const std::string counter = input.ConsumeRemainingBytesAsString();
  std::remove("cmem.uty");
  std::remove("num.uty");
  if (present & 1) fuzz_support::WriteFile("cmem.uty", settings);
  if (present & 2) fuzz_support::WriteFile("num.uty", counter);
  // The scratch directory is writable, so no start-up may wait for a key.
  fuzz_support::FreshInput();
  fuzz_support::ExpectKeys(fuzz_support::WhenKeysRunOut::kFail);

  Session first;
  first.sessionNumber = -77;
  UpdateSessionCounter(first);
  if (!(present & 2)) FUZZ_CHECK(first.sessionNumber == 1, "a first run is not run 1");
  const int32_t next = first.sessionNumber == INT32_MAX ? 1 : first.sessionNumber + 1;
  FUZZ_CHECK(fuzz_support::ReadFile("num.uty") == std::to_string(next),
             "num.uty does not hold the next run's number " + std::to_string(next));
  if (!(present & 1)) {
    FUZZ_CHECK(!first.memoryWindowOn && !first.sessionNumberOn,
               "a switch is on without a settings file");
  }

  Session second;
  UpdateSessionCounter(second);
  FUZZ_CHECK(second.sessionNumber == next, "the next run reads " +
                                               std::to_string(second.sessionNumber) +
                                               " instead of " + std::to_string(next));
  FUZZ_CHECK(second.memoryWindowOn == first.memoryWindowOn &&
                 second.sessionNumberOn == first.sessionNumberOn,
             "the settings read differently on the next run");
  return 0;
}
