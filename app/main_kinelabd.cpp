// The kinelabd program in a window.
#include "app/program.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  SetBackend(MakeSdlBackend());
  Halt(KinelabMain(Build::Disk));
}
