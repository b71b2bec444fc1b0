// What the command-line tools share about reading their options with getopt_long: the
// reason a command line was refused, in the tool's own words.
#pragma once

#include <getopt.h>

#include <string>

// The problem getopt_long reported with code '?' (an option it does not know, or an
// abbreviation that fits more than one) or ':' (an option without its value), told from the
// argument it stopped at. The option string must start with ':' and opterr must be 0.
inline std::string OptionProblem(int code, char** argv) {
  std::string argument = argv[optind - 1];
  // "--name=value": the name is what went wrong.
  if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
    argument.resize(equals);
  }
  if (code == ':') return "option '" + argument + "' needs a value";
  if (optopt != 0 && argument.rfind("--", 0) != 0) {
    return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
  }
  return "unknown or ambiguous option '" + argument + "'";
}
