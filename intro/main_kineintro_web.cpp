// kineintro on the web page: the page keeps its last picture until the main program draws.
#include "intro/intro.h"
#include "platform/runtime.h"
#include "platform/translation.h"
#include "platform/web/web_backend.h"

int main(int argc, char** argv) {
  // The page names the language (--lang=CODE), as for the main program.
  ChooseLanguage(argc, argv, "kineintro", {});
  SetBackend(MakeWebBackend());
  Halt(KineintroMain(IntroDriverDirectory()));
}
