// What the programs say about themselves: the version text with the licence and the fonts'
// notice, and the answers to --help and --version of the programs that take no options.
#include "platform/about.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// The text with every run of blanks and line ends as one blank.
std::string Flowed(const std::string& text) {
  // One blank stands for each run, so "a \n  b" becomes "a b". A run at the start or the end is
  // not trimmed but also leaves one blank.
  std::string flowed;
  for (const char c : text) {
    // isspace takes only values of unsigned char (or EOF), and a plain char may be negative for a
    // byte outside ASCII, hence the cast.
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank) {
      flowed += c;
    } else if (flowed.empty() || flowed.back() != ' ') {
      flowed += ' ';
    }
  }
  return flowed;
}

// Digits, a point, digits, and maybe a second point and digits.
bool IsVersion(const std::string& text) {
  int points = 0;
  bool digitBefore = false;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      digitBefore = true;
    } else if (c == '.' && digitBefore && points < 2) {
      ++points;
      digitBefore = false;
    } else {
      return false;
    }
  }
  return points >= 1 && digitBefore;
}

TEST(AboutTest, TheNoticeCarriesTheAcknowledgementsTheFontsAskFor) {
  // Flowed first, so that the sentences below, written with single blanks, match wherever the
  // notice breaks its lines.
  const std::string notice = Flowed(FontNotice());
  for (const char* sentence :
       {"The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the "
        "U. S. National Bureau of Standards.",
        "The format of the Font data in this distribution was originally created by James Hurt "
        "Cognition, Inc. 900 Technology Park Drive Billerica, MA 01821 "
        "(mit-eddie!ci-dandelion!hurt)",
        "Uni2-VGA8 and Uni2-VGA16", "public domain"}) {
    EXPECT_NE(notice.find(sentence), std::string::npos) << sentence;
  }
}

TEST(AboutTest, TheVersionTextNamesProgramVersionAndLicence) {
  const std::string version = KinelabVersion();
  EXPECT_TRUE(IsVersion(version)) << version;
  const struct {
    const char* program;
    bool fonts;
    std::string firstLine;
  } cases[] = {
      {"kinelab", true, "kinelab " + version},
      {"kinelabd", true, "kinelabd (kinelab) " + version},
      {"kinelab-curves", false, "kinelab-curves (kinelab) " + version},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string text = VersionText(c.program, c.fonts);
    // Without a line end, find gives npos and substr takes the whole text, so a one-line text is
    // still compared.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    EXPECT_NE(text.find("Copyright (c) "), std::string::npos);
    EXPECT_NE(text.find("MIT licence"), std::string::npos);
    // Tested both ways: the notice must stand there verbatim when fonts are asked for, and must be
    // absent when they are not.
    EXPECT_EQ(text.find(FontNotice()) != std::string::npos, c.fonts);
  }
}

TEST(AboutTest, TheVersionTextSaysWhereToReportAProblemWhenTheBuildKnows) {
  const std::string tracker = "https://tracker.example.org/kinelab";
  // The address is passed in, so the outcome does not hang on how this build was configured; the
  // empty one stands for a build that knows none.
  const std::string told = VersionText("kinelab", true, tracker);
  const std::string untold = VersionText("kinelab", true, "");
  const size_t line = told.find("Report problems at " + tracker + "\n");
  // Fatal, because the erase below counts from this position.
  ASSERT_NE(line, std::string::npos) << told;
  // Before the fonts' notice, with what a report needs.
  EXPECT_LT(line, told.find(FontNotice()));
  EXPECT_NE(Flowed(told).find("what you did (the key script or the archives), what you expected "
                              "and what happened instead"),
            std::string::npos)
      << told;
  EXPECT_EQ(untold.find("Report problems"), std::string::npos);
  // Nothing else changes.
  std::string without = told;
  // Takes out the paragraph with the first of the two line ends after it; the second stays to keep
  // the blank line. In "a\nReport x\n\nb" the paragraph starts at 2 and the pair at 10, so 10 + 1
  // - 2 = 9 characters go and "a\n\nb" is left.
  without.erase(line, told.find("\n\n", line) + 1 - line);
  EXPECT_EQ(without, untold);
}

struct Answered {
  // Empty when no option was answered, otherwise the exit code.
  std::optional<int> code;
  std::string printed;
  std::string complained;
};

// The words are taken by value because argv needs writable characters. The pointers stay good as
// long as the vector and its strings are left alone.
Answered Answer(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // Both captures must be ended by their GetCaptured call before the next Answer, since googletest
  // allows only one capture of a stream at a time.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Answered answered;
  answered.code =
      AnswerInfoOption(static_cast<int>(argv.size()), argv.data(), "kinelab", "the help\n");
  answered.printed = testing::internal::GetCapturedStdout();
  answered.complained = testing::internal::GetCapturedStderr();
  return answered;
}

TEST(AboutTest, HelpOrVersionIsAnsweredAndAnyOtherArgumentIgnored) {
  // The message names the option without the value typed, so "--help=1" and "--help=yes" share it.
  const std::string noValue =
      "kinelab: option '--help' takes no value\n"
      "Try 'kinelab --help' for more information.\n";
  const struct {
    const char* name;
    std::vector<std::string> argv;
    // No code for nothing to answer, 0 for an answer on standard output, 2 for a misused option
    // with the complaint on standard error.
    std::optional<int> code;
    std::string printed;  // the help then says what --lang does
    std::string complained;
    bool aboutLanguage;
  } cases[] = {
      {"no arguments", {"kinelab"}, std::nullopt, "", "", false},
      {"other arguments", {"kinelab", "cubo.dwg", "-x", "--helpful"}, std::nullopt, "", "", false},
      {"help", {"kinelab", "--help"}, 0, "the help\n", "", true},
      {"version among others",
       {"kinelab", "-x", "--version"},
       0,
       VersionText("kinelab", true),
       "",
       false},
      {"the first of the two", {"kinelab", "--help", "--version"}, 0, "the help\n", "", true},
      {"help with a value", {"kinelab", "--help=1"}, 2, "", noValue, false},
      {"version with an empty value",
       {"kinelab", "--version="},
       2,
       "",
       "kinelab: option '--version' takes no value\nTry 'kinelab --help' for more information.\n",
       false},
      {"a value before the help", {"kinelab", "--help=yes", "--help"}, 2, "", noValue, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answered answered = Answer(c.argv);
    EXPECT_EQ(answered.code, c.code);
    EXPECT_EQ(answered.complained, c.complained);
    if (c.aboutLanguage) {
      EXPECT_EQ(answered.printed.substr(0, c.printed.size()), c.printed);
      // 14 is the length of the expected line with its two leading blanks and its line end: the
      // language help must follow the program's own help directly.
      EXPECT_EQ(answered.printed.substr(c.printed.size(), 14), "  --lang=CODE\n");
      EXPECT_NE(answered.printed.find("LANGUAGE, LC_ALL, LC_MESSAGES and LANG"), std::string::npos);
    } else {
      EXPECT_EQ(answered.printed, c.printed);
    }
  }
}

}  // namespace
