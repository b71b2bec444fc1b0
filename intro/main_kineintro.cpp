// kineintro in a real window.
//
// The intro ends while its loading notice is still on screen, and whatever starts the system
// then starts the main program, whose window takes a moment to open. So that the notice
// stays visible until then, the intro runs in a child process: as soon as the intro is done,
// the child passes its exit code to the parent, which ends with it at once, while the child
// keeps the window open a little longer before it closes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "intro/intro.h"
#include "platform/about.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/translation.h"

namespace {

// How long the last picture stays after the intro has ended: long enough for the main
// program's window to open over it.
constexpr unsigned kHoldMs = 1500;

const char* const kHelp =
    "usage: kineintro [--lang=CODE] [--help | --version]\n"
    "\n"
    "kineintro shows the animated title of kinelab and its loading notice in a window, and\n"
    "ends; kinelab-launch runs it before the main program. It reads the graphics driver\n"
    "egavga.bgi from kinelab's installed data, else from the current folder. It needs a\n"
    "graphical session.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version, the licence and the notice of the fonts, and end\n";

// In the parent: wait for the child's exit code, or for the child itself if it ended
// without passing one (its window was closed, or it failed).
int AwaitIntro(pid_t child, int fromChild) {
  unsigned char code = 0;
  ssize_t got;
  do {
    got = read(fromChild, &code, 1);
  } while (got < 0 && errno == EINTR);
  if (got == 1) return code;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = AnswerInfoOption(argc, argv, "kineintro", kHelp)) return *code;
  ChooseLanguage(argc, argv, "kineintro");
  int toParent = -1;
  int fds[2];
  if (pipe(fds) == 0) {
    const pid_t child = fork();
    if (child > 0) {
      close(fds[1]);
      _exit(AwaitIntro(child, fds[0]));
    }
    close(fds[0]);
    if (child == 0) {
      toParent = fds[1];
    } else {
      // No child: the intro runs here and simply ends when it is done.
      close(fds[1]);
    }
  }

  SetBackend(MakeSdlBackend("kineintro"));
  const int code = KineintroMain(IntroDriverDirectory());
  const bool pictureShown = GraphicsActive();

  if (toParent >= 0) {
    // The console lines go out before the parent ends, so they come before the main
    // program's own.
    std::fflush(stdout);
    signal(SIGPIPE, SIG_IGN);
    const unsigned char byte = static_cast<unsigned char>(code);
    while (write(toParent, &byte, 1) < 0 && errno == EINTR) {
    }
    close(toParent);
  }
  if (pictureShown) Delay(kHoldMs);
  Halt(code);
}
