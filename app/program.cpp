// The start of the main program: the built-in driver, the memory test, the graphics
// screen.
#include "app/program.h"

#include <string>

#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/heap.h"

namespace {

// Below this much free heap a session cannot hold its images and body.
constexpr double kMinimumFreeHeap = 74000.0;
// Size of each build's executable, added to the free heap in the low-memory message so
// that the figure reads as the memory the whole program needs.
constexpr long kProgramSizeBuiltIn = 198352;
constexpr long kProgramSizeDisk = 138896;

}  // namespace

int KinelabMain(Build build) {
  if (build == Build::BuiltIn && RegisterBGIdriver(BuiltInDriverImage()) < 0) {
    WriteLn("EGAVGA: " + GraphErrorMsg(GraphResult()));
    return 1;
  }

  if (!(static_cast<double>(MemAvail()) > kMinimumFreeHeap)) {
    long programSize = build == Build::BuiltIn ? kProgramSizeBuiltIn : kProgramSizeDisk;
    WriteLn("Memoria insufficiente (necessari circa 207 kb liberi).");
    WriteLn("Memoria trovata libera: " + std::to_string((MemAvail() + programSize) / 1024) +
            " Kbytes.");
    return 0;
  }

  int driver = DETECT;
  int mode = 0;
  DetectGraph(driver, mode);
  if (driver < 0) return 0;
  InitGraph(driver, mode, build == Build::BuiltIn ? "" : ".");
  if (GraphResult() != grOk) {
    CloseGraph();
    return 0;
  }
  ReadKey();
  CloseGraph();
  return 0;
}
