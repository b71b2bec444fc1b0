// The main menu that opens every cycle of the session.
#pragma once

#include "model/model.h"

// The console line of a session that ends: Alt-X here, or the window closed.
inline constexpr const char* kFarewell = "      Goodbye....";

// Show the menu until there is something to run: a tour case (tourCase a digit) or the main
// animation with the parameters chosen (tourCase 'N'). Alt-X ends the program from here.
void MainMenu(Session& session);
