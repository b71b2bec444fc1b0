// What the command-line tools share about reading their options with getopt_long: the
// reason a command line was refused, in the tool's own words.
#pragma once

#include <getopt.h>

#include <string>

// The problem getopt_long reported with code '?' (an option it does not know, an abbreviation
// that fits more than one, or a value given to an option that takes none) or ':' (an option
// without its value), told from the argument it stopped at and the tool's options. The option
// string must start with ':', opterr must be 0, and every long option must have a value of its
// own other than 0.
inline std::string OptionProblem(int code, char** argv, const option* longOptions) {
  std::string argument = argv[optind - 1];
  // "--name=value": the name is what went wrong.
  const std::size_t equals = argument.find('=');
  if (equals != std::string::npos) argument.resize(equals);
  if (code == ':') return "option '" + argument + "' needs a value";
  if (optopt != 0 && argument.rfind("--", 0) != 0) {
    return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
  }
  // getopt_long found the option (optopt is its value), so the value was the trouble.
  if (optopt != 0 && equals != std::string::npos) {
    for (const option* o = longOptions; o->name != nullptr; ++o) {
      if (o->val == optopt) return "option '--" + std::string(o->name) + "' takes no value";
    }
  }
  return "unknown or ambiguous option '" + argument + "'";
}
