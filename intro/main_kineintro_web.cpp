// kineintro on the web page: the page keeps its last picture until the main program draws.
#include "intro/intro.h"
#include "platform/runtime.h"
#include "platform/web/web_backend.h"

int main() {
  SetBackend(MakeWebBackend());
  Halt(KineintroMain(IntroDriverDirectory()));
}
