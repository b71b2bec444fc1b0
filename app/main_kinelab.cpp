// The kinelab program in a window.
#include "app/program.h"
#include "app/user_start.h"
#include "platform/about.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/translation.h"

namespace {

// Adjacent literals join into one string, so each line of the text has to carry its own newline.
const char* const kHelp =
    "usage: kinelab [--here] [--lang=CODE] [--help | --version]\n"
    "\n"
    "kinelab shows the kinematics of a three-dimensional rigid motion in a window: the\n"
    "animation of the body, the screw axis, the axodes and the polhodes. It speaks Italian,\n"
    "or a language it has a catalog for, and is used with the keyboard and mouse. It needs a\n"
    "graphical session.\n"
    "\n"
    "Installed, it starts as the menu entry does: in the working folder, $KINELAB_WORKDIR or\n"
    "else ~/.local/share/kinelab ($XDG_DATA_HOME/kinelab), prepared first from the installed\n"
    "data as kinelab-launch prepares it, after the animated intro. There it reads and saves\n"
    "the bodies (.dwg) and motions (.fct), and reads the help documents (.doc) and its\n"
    "settings (cmem.uty, num.uty). The graphics driver and fonts are built in.\n"
    "\n"
    "  --here     run in the current folder instead, without the intro, as in a folder of\n"
    "             your own archives (a kinelab of a build folder always does)\n"
    "  --help     show this text and end\n"
    "  --version  show the version, the licence and the notice of the fonts, and end\n";

}  // namespace

// The two checks come first because either can finish the run before a language is chosen or a
// backend is set. A run that gets past them takes its exit code from what KinelabMain returns.
int main(int argc, char** argv) {
  // The condition tests whether a code is present, not its value, so an exit code of 0 ends main
  // here too.
  if (const auto code = AnswerInfoOption(argc, argv, "kinelab", kHelp)) return *code;
  if (const auto code = StartAsTheMenuEntryDoes("kinelab", argc, argv)) return *code;
  ChooseLanguage(argc, argv, "kinelab");
  // KinelabMain sets no backend itself, so this has to come before the call.
  SetBackend(MakeSdlBackend());
  Halt(KinelabMain(Build::BuiltIn));
}
