// The motion reader on any file: a failure leaves the motion as it was and names the
// file; a motion read is written back in the archive form, which reads again into the
// same text.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "model/archive.h"
#include "platform/heap.h"

namespace {

const char* const kName = "moto.fct";
const char* const kCopy = "copia.fct";

// A motion unlike anything a file gives by chance, to see whether a failed read touched it.
Motion Marked() {
  Motion motion;
  const LawKind kinds[6] = {'L', 'Q', 'S', 'C', 'E', 'F'};
  for (int i = 0; i < 6; ++i) {
    motion.laws[i] = {kinds[i], 1.25 + i, -2.5 - i, 3.75 * i, 1e-3 * (i + 1)};
  }
  return motion;
}

bool SameBits(const Motion& a, const Motion& b) {
  for (int i = 0; i < 6; ++i) {
    const MotionLaw& x = a.laws[i];
    const MotionLaw& y = b.laws[i];
    if (x.kind != y.kind || std::memcmp(&x.p1, &y.p1, sizeof x.p1) != 0 ||
        std::memcmp(&x.p2, &y.p2, sizeof x.p2) != 0 ||
        std::memcmp(&x.p3, &y.p3, sizeof x.p3) != 0 ||
        std::memcmp(&x.p4, &y.p4, sizeof x.p4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteFile(kName, std::string(reinterpret_cast<const char*>(data), size));
  const Motion before = Marked();
  Motion motion = before;
  const ArchiveResult r = ReadMotion(kName, motion);
  if (!r.ok) {
    FUZZ_CHECK(SameBits(motion, before), "a failed read changed the motion: " + r.message);
    FUZZ_CHECK(r.message.rfind(kName, 0) == 0, "the failure does not name the file: " + r.message);
    // Only a file larger than the free heap is refused without a line: it is never read.
    const bool tooLarge = static_cast<long>(size) > MemAvail();
    FUZZ_CHECK(
        tooLarge == (r.message.find("troppo grande per la memoria libera") != std::string::npos),
        "a refusal for size that does not fit the file's size: " + r.message);
    FUZZ_CHECK(tooLarge || r.line >= 1,
               "a malformed motion file is reported without a line: " + r.message);
    return 0;
  }
  FUZZ_CHECK(r.message.empty(), "a successful read has a message: " + r.message);
  for (const MotionLaw& law : motion.laws) {
    FUZZ_CHECK(ParameterCount(law.kind) > 0, std::string("a law of kind '") + law.kind + "'");
    for (double p : {law.p1, law.p2, law.p3, law.p4}) {
      FUZZ_CHECK(std::isfinite(p), "a law parameter is not finite");
    }
  }
  // What was read can be stored, and the stored file reads back into the same text.
  std::string text;
  FUZZ_CHECK(MotionFileText(motion, text), "the motion read has no file text");
  const ArchiveResult written = WriteMotion(kCopy, motion);
  FUZZ_CHECK(written.ok, "the motion read cannot be stored: " + written.message);
  FUZZ_CHECK(fuzz_support::ReadFile(kCopy) == text, "the stored file is not the file text");
  Motion again = Marked();
  const ArchiveResult reread = ReadMotion(kCopy, again);
  FUZZ_CHECK(reread.ok, "the stored motion does not read back: " + reread.message);
  std::string textAgain;
  FUZZ_CHECK(MotionFileText(again, textAgain) && textAgain == text,
             "the stored motion reads back different:\n" + text + "\n---\n" + textAgain);
  return 0;
}
