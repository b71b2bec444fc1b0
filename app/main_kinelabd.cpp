// The kinelabd program in a window.
#include "app/program.h"
#include "platform/about.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/translation.h"

namespace {

const char* const kHelp =
    "usage: kinelabd [--lang=CODE] [--help | --version]\n"
    "\n"
    "kinelabd is kinelab with its graphics driver and fonts read from disk: egavga.bgi,\n"
    "trip.chr, litt.chr, sans.chr and goth.chr, from the folder named on the second line of\n"
    "cfont.uty, else from the current folder, else from a folder it asks for on the console.\n"
    "It needs a graphical session.\n"
    "\n"
    "It takes no other options and works in the current folder, where it reads and saves the\n"
    "bodies (.dwg) and motions (.fct), and reads the help documents (.doc) and its settings.\n"
    "To start it as a user does, in a working folder of its own, run kinelab-launch --disk.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version, the licence and the notice of the fonts, and end\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = AnswerInfoOption(argc, argv, "kinelabd", kHelp)) return *code;
  ChooseLanguage(argc, argv, "kinelabd");
  SetBackend(MakeSdlBackend());
  Halt(KinelabMain(Build::Disk));
}
