// The archive line reader on any bytes: the lines taken from memory and the lines read
// from the same bytes on disk must give the same answers to the same reads, and every
// number read must come back unchanged through the form the archives write it in.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "model/archive.h"
#include "platform/heap.h"

namespace {

using fuzz_support::Fail;

// Both readers get this one name, so their error messages, which begin with it, can be compared
// for equality.
const char* const kName = "testo.dwg";

// The archive's own form of a real reads back as the same real, and its own form again.
void CheckNumberRoundTrip(double value) {
  // The finite check comes first because the tolerance below means nothing for an infinity or a
  // NaN.
  FUZZ_CHECK(std::isfinite(value), "a read real is not finite");
  const std::string text = ArchiveNumberText(value);
  FUZZ_CHECK(text.size() == 23, "the archive form of " + text + " is not 23 characters");
  ArchiveText again;
  again.SetText(kName, text);
  double back = 0.0;
  FUZZ_CHECK(again.ReadReal(back), "the archive form " + text + " does not read back");
  // Text is compared with text because the written form may round the value: the first writing may
  // lose digits, but a second must lose no more.
  FUZZ_CHECK(ArchiveNumberText(back) == text, text + " reads back as " + ArchiveNumberText(back));
  // The tolerance is relative to the value, so it shrinks to nothing at 0.0, and a zero has to
  // come back as zero.
  FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value),
             text + " is too far from the value it was written from");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The count, 0 to 48, is taken from the end of the input and the step bytes from its front;
  // whatever lies between becomes the text. A short input simply gives fewer steps.
  const std::vector<uint8_t> reads =
      input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 48));
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  ArchiveText memory;
  memory.SetText(kName, bytes);
  fuzz_support::WriteFile(kName, bytes);
  ArchiveText disk;
  const ArchiveResult loaded = disk.Load(kName);
  // A file larger than the free heap is refused unread; any other loads.
  if (static_cast<long>(bytes.size()) > MemAvail()) {
    FUZZ_CHECK(!loaded.ok, "a file larger than the free heap is read");
    // The disk reader holds no text to compare here, so the run ends before any step.
    return 0;
  }
  FUZZ_CHECK(loaded.ok, "a stored file does not load: " + loaded.message);

  const std::size_t lineCount = static_cast<std::size_t>(fuzz_support::CountTextLines(bytes));

  for (uint8_t step : reads) {
    // The remainder picks the operation and, for keyword lines, the quotient gives the length: 35
    // asks for a keyword line of at most 7 characters, 36 reads a real.
    switch (step % 5) {
      case 0: {
        const std::size_t maxLength = step / 5;
        const std::string a = memory.ReadKeywordLine(maxLength);
        const std::string b = disk.ReadKeywordLine(maxLength);
        FUZZ_CHECK(a == b, "keyword lines differ between memory and disk");
        FUZZ_CHECK(a.size() <= maxLength, "a keyword line is longer than asked");
        break;
      }
      case 1: {
        // Both start from the same marker, so a failed read that writes to its argument shows.
        double a = -1.5, b = -1.5;
        const bool okA = memory.ReadReal(a);
        const bool okB = disk.ReadReal(b);
        FUZZ_CHECK(okA == okB, "a real reads from memory and not from disk, or the other way");
        if (okA) {
          FUZZ_CHECK(a == b, "reals differ between memory and disk");
          CheckNumberRoundTrip(a);
        } else {
          FUZZ_CHECK(a == -1.5, "a failed real read changed the value");
        }
        break;
      }
      case 2: {
        int16_t a = 77, b = 77;
        const bool okA = memory.ReadInteger(a);
        const bool okB = disk.ReadInteger(b);
        FUZZ_CHECK(okA == okB, "an integer reads from memory and not from disk, or the other way");
        // This is compared after failures too; with the check for 77 below, it shows that both
        // arguments are untouched.
        FUZZ_CHECK(a == b, "integers differ between memory and disk");
        if (!okA) FUZZ_CHECK(a == 77, "a failed integer read changed the value");
        break;
      }
      case 3:
        // Nothing is returned to compare, so a difference shows only in later steps or in the
        // final check.
        memory.NextLine();
        disk.NextLine();
        break;
      default: {
        FUZZ_CHECK(memory.AtEnd() == disk.AtEnd(), "end of text differs between memory and disk");
        FUZZ_CHECK(memory.LineNumber() == disk.LineNumber(), "line numbers differ");
        const int line = memory.LineNumber();
        // One past the last line is allowed, for a reader that has gone through the whole text: 3
        // lines permit 1 to 4.
        FUZZ_CHECK(line >= 1 && static_cast<std::size_t>(line) <= lineCount + 1,
                   "line " + std::to_string(line) + " of a text of " + std::to_string(lineCount) +
                       " lines");
        const ArchiveResult error = memory.Error("atteso qualcosa");
        const std::string prefix = std::string(kName) + ", riga " + std::to_string(line) + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix.
        FUZZ_CHECK(!error.ok && error.line == line && error.message.rfind(prefix, 0) == 0,
                   "the error does not name the file and line: " + error.message);
        FUZZ_CHECK(error.message == disk.Error("atteso qualcosa").message,
                   "error messages differ between memory and disk");
        break;
      }
    }
  }
  // This catches readers that part in the last steps, when no remainder of 4 follows to compare
  // them.
  if (memory.AtEnd() != disk.AtEnd()) Fail("end of text differs between memory and disk");
  return 0;
}
