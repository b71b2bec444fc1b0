// What a program says about itself: its version, its licence, the notice of the fonts it
// carries, where to report a problem, and the answers to --help and --version.
#pragma once

#include <optional>
#include <string>

// The version of kinelab as the build was configured ("1.0").
const char* KinelabVersion();
// The text of NOTICE: where the font data comes from, with the acknowledgements it needs.
const char* FontNotice();
// The address where users report problems, as the build was configured; empty when none.
const char* TrackerAddress();
// What --version prints: name and version, the copyright and licence lines, where to report a
// problem when tracker is not empty and, for a program that carries the fonts, the font notice
// after a blank line.
std::string VersionText(const std::string& program, bool carriesFonts,
                        const std::string& tracker = TrackerAddress());
// For a program that takes no options but --lang: when one of the arguments is --help or
// --version (the first of them counts), its text goes to standard output (the help followed by
// the lines on --lang) and the exit code 0 comes back for the caller to end with; when one is
// either of them given a value (--help=1), a line on standard error says that it takes none and
// the exit code 2 comes back; otherwise nothing, and the arguments stay ignored.
std::optional<int> AnswerInfoOption(int argc, char** argv, const std::string& program,
                                    const std::string& help);
