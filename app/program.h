// The main program of both builds, callable from a real main or from the scripted runner.
#pragma once

// Which build of the main program runs.
enum class Build { BuiltIn, Disk };

// Run the main program: start-up, session loop, end. Returns the exit code when the
// program ends by returning (most ends go through Halt).
int KinelabMain(Build build);
