// kinelabd's search for the graphics files with any cfont.uty and any answer typed to its
// question: the search never ends the program, and a directory it picks without asking
// holds the driver.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/resources.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/fonts.h"

namespace {

// A directory of the scratch folder with the driver and the four fonts, for path files that
// name it (the seeds do).
void MakeGraphicsDirectory() {
  std::filesystem::create_directory("Grafica");
  for (const char* name : kGraphicsFileNames) {
    fuzz_support::WriteFile(std::string("Grafica/") + name, "x");
  }
  // One that holds the driver only: found through cfont.uty, then asked about.
  std::filesystem::create_directory("SoloDriver");
  fuzz_support::WriteFile("SoloDriver/EGAVGA.BGI", "x");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  MakeGraphicsDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool withPathFile = input.ConsumeBool();
  const std::string pathFile = input.ConsumeRandomLengthString(1024);
  const std::string typed = input.ConsumeRemainingBytesAsString();
  std::remove("cfont.uty");
  if (withPathFile) fuzz_support::WriteFile("cfont.uty", pathFile);

  fuzz_support::FreshInput();
  fuzz_support::ExpectKeys(fuzz_support::WhenKeysRunOut::kTypeEnter);
  for (char c : typed) PushKey(static_cast<uint8_t>(c));

  const std::string directory = FindGraphicsDirectory();
  const bool asked = !fuzz_support::Io().consoleLines.empty();
  if (!asked) {
    // Without a question the answer comes from the path file and holds every file.
    FUZZ_CHECK(!directory.empty(), "no question, yet no directory");
    for (const char* name : kGraphicsFileNames) {
      FUZZ_CHECK(FileExists(directory + "/" + name), directory + " lacks " + name);
    }
  }
  ClearKeys();
  return 0;
}
