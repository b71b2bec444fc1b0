// The main program of both builds: start-up, the session loop, the end of the run.
#include "app/program.h"

#include <string>

#include "app/menu.h"
#include "app/resources.h"
#include "app/screens.h"
#include "app/session_loop.h"
#include "model/counter.h"
#include "model/model.h"
#include "platform/compiler.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/runtime.h"
#include "ui/panels.h"

namespace {

// Below this much free heap a session cannot hold its images and body.
constexpr double kMinimumFreeHeap = 74000.0;
// Size of each build's executable, added to the free heap in the low-memory message so
// that the figure reads as the memory the whole program needs.
constexpr long kProgramSizeBuiltIn = 198352;
constexpr long kProgramSizeDisk = 138896;

}  // namespace

int KinelabMain(Build build) {
  Session& session = TheSession();
  // A size limit on the files turns into the write errors every save reports.
  IgnoreFileSizeLimitSignal();
  // Closing the window ends the session as Alt-X in the main menu does.
  SetCloseFarewell(kFarewell);
  UpdateSessionCounter(session);
  SetFreeMemoryLabel(session.memoryWindowOn);
  // kinelab carries its driver and fonts; a refusal ends the program with exit code 1.
  if (build == Build::BuiltIn) RegisterBuiltInGraphics();
  session.cycleCount = 0;

  if (!(static_cast<double>(MemAvail()) > kMinimumFreeHeap)) {
    long programSize = build == Build::BuiltIn ? kProgramSizeBuiltIn : kProgramSizeDisk;
    WriteLn("Memoria insufficiente (necessari circa 207 kb liberi).");
    WriteLn("Memoria trovata libera: " + std::to_string((MemAvail() + programSize) / 1024) +
            " Kbytes.");
    return 0;
  }

  const std::string directory = build == Build::Disk ? FindGraphicsDirectory() : std::string();
  TitleScreen(session.graphicsFailed, directory);
  KL_GCC_FALSE_RESTRICT_BEGIN
  session.solidName = "#";
  session.motionName = "#";
  KL_GCC_FALSE_RESTRICT_END
  session.solidChoice = DataChoice::kNone;
  session.motionChoice = DataChoice::kNone;
  session.parametersChosen = false;
  session.tourCase = 'N';
  // Graphics never started: the message is on the console, and there is nothing to end.
  if (session.graphicsFailed) return 0;

  RunSessionLoop(session);
  return 0;
}
