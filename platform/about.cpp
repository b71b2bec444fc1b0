/*
 * Puts together what a program says about itself from the constants of about_text. Three functions
 * hand out a constant as it is, VersionText joins them into one text, and AnswerInfoOption prints
 * that text or the caller's help and gives back an exit code, leaving it to the caller to end the
 * program.
 */
#include "platform/about.h"

#include <cstdio>
#include <string_view>

#include "platform/detail/about_text.h"

const char* KinelabVersion() {
  return about_text::kVersion;
}

const char* FontNotice() {
  return about_text::kNotice;
}

const char* TrackerAddress() {
  return about_text::kTracker;
}

std::string VersionText(const std::string& program, bool carriesFonts, const std::string& tracker) {
  // Another program's name is followed by the package: "tour" becomes "tour (kinelab)".
  const std::string name = program == "kinelab" ? program : program + " (kinelab)";
  std::string text = name + " " + about_text::kVersion + "\n" + about_text::kCopyright + "\n" +
                     "This is free software under the MIT licence (the file LICENSE in the\n"
                     "documentation, copyright in the Debian package); there is NO WARRANTY,\n"
                     "to the extent permitted by law.\n";
  if (!tracker.empty()) {
    text += "Report problems at " + tracker +
            "\n"
            "with this text, what you did (the key script or the archives), what you\n"
            "expected and what happened instead.\n";
  }
  // The text so far ends its last line, so this one "\n" makes the blank line.
  if (carriesFonts) text += std::string("\n") + about_text::kNotice;
  return text;
}

std::optional<int> AnswerInfoOption(int argc, char** argv, const std::string& program,
                                    const std::string& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(help.c_str(), stdout);
      std::fputs(
          "  --lang=CODE\n"
          "             speak the language CODE (en, it, ...) instead of the environment's: the\n"
          "             first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that has a catalog\n"
          "             (C and POSIX mean Italian); a language without one is Italian\n",
          stdout);
    } else if (argument == "--version") {
      // Every program that takes no options carries the fonts.
      std::fputs(VersionText(program, true).c_str(), stdout);
    } else if (argument.starts_with("--help=") || argument.starts_with("--version=")) {
      // "--help=1" gives "--help"; the '=' is surely found, since both prefixes end with it.
      const std::string_view option = argument.substr(0, argument.find('='));
      // The precision stops the output before the '=': option.data() points into the whole
      // argument, which runs on to its NUL.
      std::fprintf(stderr,
                   "%s: option '%.*s' takes no value\n"
                   "Try '%s --help' for more information.\n",
                   program.c_str(), static_cast<int>(option.size()), option.data(),
                   program.c_str());
      return 2;
    } else {
      // Skips the return below, which only the two printing branches reach.
      continue;
    }
    // Output may still sit in the buffer, so a full disk can show only at the flush; ferror also
    // catches an earlier failed write. Either gives 1.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  return std::nullopt;
}
