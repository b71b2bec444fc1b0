// The kinelabd program in a window.
#include "app/program.h"
#include "app/user_start.h"
#include "platform/about.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/translation.h"

namespace {

// This text goes to AnswerInfoOption together with the program name, which main repeats in each of
// its first three calls.
const char* const kHelp =
    "usage: kinelabd [--here] [--lang=CODE] [--help | --version]\n"
    "\n"
    "kinelabd is kinelab with its graphics driver and fonts read from disk: egavga.bgi,\n"
    "trip.chr, litt.chr, sans.chr and goth.chr, from the folder named on the second line of\n"
    "cfont.uty, else from the current folder, else from a folder it asks for on the console.\n"
    "It needs a graphical session.\n"
    "\n"
    "Installed, it starts as kinelab-launch --disk does: in the working folder,\n"
    "$KINELAB_WORKDIR or else ~/.local/share/kinelab ($XDG_DATA_HOME/kinelab), prepared first\n"
    "from the installed data (the driver and fonts included), after the animated intro. There\n"
    "it reads and saves the bodies (.dwg) and motions (.fct), and reads the help documents\n"
    "(.doc) and its settings.\n"
    "\n"
    "  --here     run in the current folder instead, without the intro, as in a folder of\n"
    "             your own archives (a kinelabd of a build folder always does)\n"
    "  --help     show this text and end\n"
    "  --version  show the version, the licence and the notice of the fonts, and end\n";

}  // namespace

// An information option or the start-up step can end the run with its own code, and then no
// backend is created. Otherwise the language and the backend are set before the session starts.
int main(int argc, char** argv) {
  if (const auto code = AnswerInfoOption(argc, argv, "kinelabd", kHelp)) return *code;
  if (const auto code = StartAsTheMenuEntryDoes("kinelabd", argc, argv)) return *code;
  ChooseLanguage(argc, argv, "kinelabd");
  SetBackend(MakeSdlBackend());
  // Build::Disk makes KinelabMain skip RegisterBuiltInGraphics and, once the free heap has proved
  // sufficient, pass the result of FindGraphicsDirectory to TitleScreen. It also selects the
  // program size used in the low-memory message.
  Halt(KinelabMain(Build::Disk));
}
