// The main menu that opens every cycle of the session.
#pragma once

#include "model/model.h"

// Show the menu until there is something to run: a tour case (tourCase a digit) or the main
// animation with the parameters chosen (tourCase 'N'). Alt-X ends the program from here.
void MainMenu(Session& session);
