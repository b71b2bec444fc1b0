// A start as the menu entry makes it: the user's working folder prepared from the installed
// data and entered, then the intro, then the main program. kinelab-launch does this, and so
// do kinelab and kinelabd typed in a terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

// True when a window can be opened: a display, a Wayland display, or a video driver named
// for SDL.
bool HasGraphicalSession();

// The installed data folder when the running program belongs to an installed kinelab; empty
// for a program of a build folder.
std::string InstalledDataFolder();

// Prepare the user's working folder from the installed data and make it the current folder;
// what went wrong goes to standard error after "program: ". The folder's absolute path, as
// named (links in it kept); empty when it cannot be made or entered.
std::string EnterUserWorkingFolder(const std::string& program, const std::string& data);

// The path of a program that came with the running one: beside it (an installed bin folder),
// else in its build folder's subfolder (../app, ../intro); empty when there is none. The PATH
// is never searched, so a start never runs the programs of another installation.
std::string CompanionProgram(const std::string& name, const std::string& buildSubfolder);

// Play the intro kineintro that came with the running program, with the given arguments, and
// wait for it to end; a missing or failing intro is said on standard error after
// "program: " and the start goes on with mainProgram.
void PlayIntro(const std::string& program, const std::string& mainProgram,
               const std::vector<std::string>& arguments);

// For kinelab and kinelabd: unless an argument is --here, or the program is not an installed
// one, enter the user's working folder and play the intro (with the program's other
// arguments) as kinelab-launch does. The exit code to end with when the start cannot go on;
// otherwise nothing, and the program runs in the current folder.
std::optional<int> StartAsTheMenuEntryDoes(const std::string& program, int argc, char** argv);

// The option that keeps a program in the folder it was started in.
inline constexpr const char* kHereOption = "--here";
