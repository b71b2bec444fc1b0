// The kinelab program in a window.
#include "app/program.h"
#include "platform/about.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/translation.h"

namespace {

const char* const kHelp =
    "usage: kinelab [--lang=CODE] [--help | --version]\n"
    "\n"
    "kinelab shows the kinematics of a three-dimensional rigid motion in a window: the\n"
    "animation of the body, the screw axis, the axodes and the polhodes. It speaks Italian,\n"
    "or a language it has a catalog for, and is used with the keyboard and mouse. It needs a\n"
    "graphical session.\n"
    "\n"
    "It takes no other options and works in the current folder, where it reads and saves the\n"
    "bodies (.dwg) and motions (.fct), and reads the help documents (.doc) and its settings\n"
    "(cmem.uty, num.uty). The graphics driver and fonts are built in. To start it as a user\n"
    "does, with the intro and a working folder of its own, run kinelab-launch.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version, the licence and the notice of the fonts, and end\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = AnswerInfoOption(argc, argv, "kinelab", kHelp)) return *code;
  ChooseLanguage(argc, argv, "kinelab");
  SetBackend(MakeSdlBackend());
  Halt(KinelabMain(Build::BuiltIn));
}
