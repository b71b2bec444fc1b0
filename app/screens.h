// The graphics screen of the main program: start-up, the frame every screen lives in, the
// title pages and the closing page.
#pragma once

#include <string>

// Start the graphics screen with the driver of directory (empty: built in or current);
// failed tells whether it could not start.
void StartGraphics(bool& failed, const std::string& directory);
// Start graphics and show the two title pages, or write the console lines of a display
// that cannot run the program.
void TitleScreen(bool& graphicsFailed, const std::string& directory);
// Draw the whole screen frame and leave the viewport on the main window.
void SessionFrame();
// The closing page; waits for a key and clears the screen.
void ClosingScreen();
