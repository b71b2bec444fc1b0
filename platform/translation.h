// The language of the run: every text a person reads comes through Tr, which gives it in
// that language from the message catalog. The Italian wording of a text, in UTF-8, is its
// message id, so Italian (and the C locale) needs no catalog and shows every text as written.
//
// Catalogs are gettext's: po/<code>.po, compiled to <folder>/<code>/LC_MESSAGES/kinelab.mo.
// xgettext finds the texts by the names of the calls below (see po/po.cmake).
#pragma once

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Mark an Italian text of a table for the catalog; it is translated where it is used (Tr).
constexpr const char* TrMark(const char* italian) {
  return italian;
}
// A text of the program in the language of the run, in code page 437 (the screen's and the
// console's): the catalog's translation of the Italian text, or that text itself.
std::string Tr(std::string_view italian);
// The same for an Italian text that means different things in different places: the
// context tells them apart in the catalog.
std::string TrIn(std::string_view context, std::string_view italian);
// A text that a command-line tool writes to a terminal, in UTF-8 in every language.
std::string TrUtf8(std::string_view text);
// The pattern with its places filled by the values: %s takes the next value, %1$s, %2$s, ...
// a value by its number (a language may need them in another order), %% is one %. Anything
// else stays as it is; a place without a value stays empty.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// The letter keys of one question (or one menu) in the language of the run. Each of the
// language's letters stands for the Italian letter in its place; an Italian letter that is
// not also one of the language's letters keeps its meaning, so Italian habits and key
// scripts work in every language where they do not clash.
class LetterKeys {
 public:
  // Letters in the same order as the Italian ones; other letters than that count leave the
  // Italian ones alone.
  LetterKeys(std::string_view italian, std::string_view letters);
  // The Italian letter a key (a-z taken as A-Z) stands for; any other key as it came.
  char Italian(char key) const;
  // The letters of the language, in the order of the Italian ones.
  const std::string& Letters() const { return letters_; }

 private:
  std::string italian_;
  std::string letters_;
};
// The letter keys of a question: its Italian letters, upper case, in the order it names them
// ("SN" for "(S/N)"); the catalog holds the language's letters in the question's context.
LetterKeys TrKeys(std::string_view question, std::string_view italianLetters);

// The language codes the environment asks for, best first: the list in LANGUAGE, then the
// first of LC_ALL, LC_MESSAGES and LANG that is set. A locale of C or POSIX there means the
// program's own texts, and LANGUAGE then counts for nothing, as for every gettext program.
std::vector<std::string> LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& get = [](const char* name) {
      return std::getenv(name);
    });
// The folder of the catalogs as found from the running program (the installed tree, or the
// build tree, which has them in the same place).
std::string InstalledCatalogFolder();
// Switch the run to the first of the codes ("en", "en_GB.UTF-8", "C", "it", ...) that is
// Italian or has a catalog in the folder; true when one was found. Otherwise, and for a code
// that is no language code, the run speaks Italian.
bool SetLanguage(const std::vector<std::string>& codes,
                 const std::string& folder = InstalledCatalogFolder());
// Take the language of a --lang option: SetLanguage, and when the language has no catalog a
// line on standard error that starts with the program's name (the run speaks Italian).
bool UseLanguageOption(const std::string& code, const char* program);
// Take the language of the run from a --lang=CODE among the arguments (UseLanguageOption),
// else the first of otherwise that has a catalog: for the programs that take no other
// options.
void ChooseLanguage(int argc, char** argv, const char* program,
                    const std::vector<std::string>& otherwise = LanguagesFromEnvironment());
// The code of the language of the run: "it", or the code of the catalog in use ("en").
const std::string& LanguageOfRun();
// The file of the language of the run when there is one: the name in the folder named after
// the language ("en\Paiuto.doc"), else the name itself (Italian, in the working folder).
std::string LocalisedFileName(const std::string& fileName);
