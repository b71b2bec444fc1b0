// The intro program: the animated title and the loading notice.
#pragma once

#include <string>

// Run the intro; driverDirectory is where egavga.bgi is looked for first. Returns the exit code.
int KineintroMain(const std::string& driverDirectory);
// The directory built into the intro (the installed data directory).
std::string IntroDriverDirectory();
