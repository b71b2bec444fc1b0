// kinelab on the web page (kinelabd when built with KINELAB_DISK_BUILD), and the page's check
// of an archive that the user puts into the working folder.
#include <emscripten.h>

#include <string>

#include "app/program.h"
#include "model/archive.h"
#include "model/model.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/runtime.h"
#include "platform/translation.h"
#include "platform/web/upload_name.h"
#include "platform/web/web_backend.h"
#include "ui/input.h"

extern "C" {

// Read the body (.dwg) or motion (.fct) at path as the program would; returns "" when it
// reads, otherwise the reader's message (UTF-8). The read is counted against a heap budget
// of its own, so that the program's free memory is left as it was, and an archive too large
// for it is refused rather than ending the program.
EMSCRIPTEN_KEEPALIVE const char* kl_check_archive(const char* path) {
  static std::string message;
  // More than any archive the page accepts can need.
  constexpr long kCheckBudget = 64L * 1024 * 1024;
  const std::string name = path;
  const long budget = MemAvail() + HeapInUse();
  SetHeapBudget(HeapInUse() + kCheckBudget);
  ArchiveResult result;
  const bool motion = name.size() > 4 && name.compare(name.size() - 4, 4, ".fct") == 0;
  if (motion) {
    Motion read;
    result = ReadMotion(name, read);
  } else {
    Solid solid = nullptr;
    int16_t nextVertexId = 0;
    result = ReadSolid(name, solid, nextVertexId);
    FreeSolid(solid);
  }
  SetHeapBudget(budget);
  message = result.ok ? "" : Cp437ToUtf8(result.message);
  return message.c_str();
}

// The name that an archive the browser calls fileName (UTF-8) takes in the working folder, as
// the save dialog would store it: "+" and the name, or "-" and why it is refused (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* kl_upload_name(const char* fileName) {
  static std::string answer;
  const UploadName upload = NameForUpload(fileName, kEditCells);
  answer = upload.refusal.empty() ? "+" + upload.name : "-" + upload.refusal;
  return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  // The page names the language (--lang=CODE); without it the program speaks Italian, as the
  // page's own texts do.
  ChooseLanguage(argc, argv, "kinelab", {});
  SetBackend(MakeWebBackend());
#if defined(KINELAB_DISK_BUILD)
  Halt(KinelabMain(Build::Disk));
#else
  Halt(KinelabMain(Build::BuiltIn));
#endif
}
