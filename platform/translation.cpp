/*
 * Holds one language for the whole process and looks texts up in its catalog. SetLanguage clears
 * that state and then fills it from a catalog file; lookups read it at the moment they are called,
 * so a text fetched before a switch stays in the earlier language. Lookups work on UTF-8, and Tr
 * and TrIn convert to code page 437 only afterwards. Codes from the environment or an option are
 * reduced and checked before they become part of a path.
 */
#include "platform/translation.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/catalog.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {

// The catalog's name in every language's folder.
constexpr const char* kCatalogFile = "kinelab.mo";
// A catalog is a few tens of kilobytes; a file far larger is not one of ours.
constexpr std::streamsize kMaxCatalogBytes = 4 << 20;
constexpr const char* kItalian = "it";

// A default-constructed value means Italian: code "it" and no catalog. The two fields change
// together, so a catalog is present only when code names its folder.
struct Language {
  std::string code = kItalian;
  std::optional<Catalog> catalog;
};

Language& Current() {
  static Language language;
  return language;
}

std::string Lookup(std::string_view context, std::string_view italian) {
  const Language& language = Current();
  if (language.catalog) {
    if (const std::string* found = language.catalog->Find(context, italian)) return *found;
  }
  return std::string(italian);
}

// A language code as a locale names it, without its codeset ("en_US.UTF-8" -> "en_US") and
// modifier ("@euro"); empty when what is left is no code of letters and digits with at most
// one "_" (a code becomes part of a path: no "/" and no "..").
std::string BareCode(std::string_view value) {
  std::string code(value.substr(0, value.find_first_of(".@")));
  const std::size_t underscore = code.find('_');
  const std::string_view language = std::string_view(code).substr(0, underscore);
  if (language.empty() || language.size() > 8) return "";
  for (std::size_t i = 0; i < code.size(); ++i) {
    const auto c = static_cast<unsigned char>(code[i]);
    // Only the first "_" passes, and not as the last character: "en_US" is kept, while "en_",
    // "en_US_x" and "pt-BR" give an empty string.
    if (!std::isalnum(c) && !(c == '_' && i == underscore && i + 1 < code.size())) return "";
  }
  return code;
}

bool IsItalian(const std::string& code) {
  return code == "C" || code == "POSIX" || code.substr(0, code.find('_')) == kItalian;
}

// The bytes of a catalog file: a regular file (nothing to wait on) of at most the size a
// catalog can have.
std::optional<std::string> ReadCatalogFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // One byte more than the limit, so that a file that is too long gives a count above
  // kMaxCatalogBytes. A shorter file ends the read with eof and fail set, which is normal here;
  // hence the test of bad() alone.
  std::string bytes(static_cast<std::size_t>(kMaxCatalogBytes) + 1, '\0');
  file.read(bytes.data(), kMaxCatalogBytes + 1);
  if (file.bad() || file.gcount() > kMaxCatalogBytes) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

// The catalog of one code ("en_GB": its own, else that of "en"); false when neither loads.
bool LoadLanguage(const std::string& code, const std::string& folder) {
  std::vector<std::string> tries = {code};
  if (const std::size_t underscore = code.find('_'); underscore != std::string::npos) {
    tries.push_back(code.substr(0, underscore));
  }
  for (const std::string& candidate : tries) {
    const std::string path = folder + "/" + candidate + "/LC_MESSAGES/" + kCatalogFile;
    const std::optional<std::string> bytes = ReadCatalogFile(path);
    if (!bytes) continue;
    std::string error;
    std::optional<Catalog> catalog = ParseCatalog(*bytes, error);
    // A damaged catalog is as good as none: the run speaks Italian rather than half a
    // language.
    if (!catalog) continue;
    // The state is touched only after a successful parse. The candidate is stored, not the code
    // asked for: when "en_GB" is served by the folder "en", LanguageOfRun gives "en" and
    // LocalisedFileName looks there.
    Current().code = candidate;
    Current().catalog = std::move(catalog);
    return true;
  }
  return false;
}

}  // namespace

std::string Tr(std::string_view italian) {
  return Utf8ToCp437(Lookup({}, italian));
}

std::string TrIn(std::string_view context, std::string_view italian) {
  return Utf8ToCp437(Lookup(context, italian));
}

std::string TrUtf8(std::string_view text) {
  return Lookup({}, text);
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  std::size_t next = 0;
  const auto value = [&values](std::size_t index) {
    return index < values.size() ? *(values.begin() + index) : std::string_view();
  };
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i++];
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      i += 2;
    } else if (pattern[i + 1] == 's') {
      // Numbered places do not move next: "%2$s %s" gives the second value, then the first. Values
      // are not scanned again, so a "%" inside one stays.
      out += value(next++);
      i += 2;
    } else {
      // %N$s: the N-th value.
      std::size_t j = i + 1;
      std::size_t number = 0;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) {
        // Past any count of values the number stops growing: the place stays empty.
        if (number < 1000) number = number * 10 + static_cast<std::size_t>(pattern[j] - '0');
        ++j;
      }
      if (number > 0 && pattern.substr(j, 2) == "$s") {
        out += value(number - 1);
        i = j + 2;
      } else {
        // No place after all, so only the "%" is copied and the scan resumes right after it: "%d"
        // and "%0$s" come out as written.
        out += pattern[i++];
      }
    }
  }
  return out;
}

// Both strings end up with the same length, which lets Italian() use an index from one in the
// other. The count is in bytes, so each letter must take one byte, as in the code page 437 text
// from TrIn.
LetterKeys::LetterKeys(std::string_view italian, std::string_view letters)
    : italian_(italian), letters_(letters.size() == italian.size() ? letters : italian) {}

char LetterKeys::Italian(char key) const {
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  // The language's letters are tried first and win a clash. With "SN" and "YN", 'y' becomes 'Y'
  // and gives 'S', while 'S' is not found and stays 'S'.
  if (const std::size_t at = letters_.find(key); at != std::string::npos) return italian_[at];
  return key;
}

LetterKeys TrKeys(std::string_view question, std::string_view italianLetters) {
  return LetterKeys(italianLetters, TrIn(question, italianLetters));
}

std::vector<std::string> LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& get) {
  const auto value = [&get](const char* name) {
    const char* text = get(name);
    return std::string(text != nullptr ? text : "");
  };
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    if (!locale.empty()) break;
  }
  // "C.UTF-8" counts as C here too, since the codeset is cut off first. An empty locale does not,
  // so LANGUAGE alone still works.
  if (const std::string code = BareCode(locale); code == "C" || code == "POSIX") return {locale};
  std::vector<std::string> codes;
  const std::string list = value("LANGUAGE");
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) codes.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  if (!locale.empty()) codes.push_back(locale);
  return codes;
}

std::string InstalledCatalogFolder() {
  const std::string fromBin = KINELAB_LOCALE_FROM_BIN;
  if (!fromBin.empty() && fromBin[0] == '/') return fromBin;
  const std::string programs = ProgramDirectory();
  return programs.empty() ? std::string() : programs + "/" + fromBin;
}

bool SetLanguage(const std::vector<std::string>& codes, const std::string& folder) {
  // Reset first, so a failed search leaves Italian and nothing of the earlier catalog.
  Current() = Language();
  for (const std::string& value : codes) {
    const std::string code = BareCode(value);
    if (code.empty()) continue;
    // Italian ends the search in its turn: "fr", "it", "en" without a French catalog stops at
    // "it", even if "en" has one.
    if (IsItalian(code)) return true;
    if (!folder.empty() && LoadLanguage(code, folder)) return true;
  }
  // No codes means nothing was asked for, which counts as success; a list in which nothing matched
  // does not.
  return codes.empty();
}

bool UseLanguageOption(const std::string& code, const char* program) {
  if (SetLanguage({code})) return true;
  // SetLanguage has just dropped any catalog, so this text comes out as written here.
  std::fprintf(
      stderr, "%s: %s\n", program,
      FillIn(TrUtf8("no catalog for the language '%s'; going on in Italian"), {code}).c_str());
  return false;
}

void ChooseLanguage(int argc, char** argv, const char* program,
                    const std::vector<std::string>& otherwise) {
  const std::string_view option = "--lang=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, option.size()) == option) {
      // The first --lang= decides: even if it fails, otherwise is not consulted.
      UseLanguageOption(std::string(argument.substr(option.size())), program);
      return;
    }
  }
  SetLanguage(otherwise);
}

const std::string& LanguageOfRun() {
  return Current().code;
}

std::string LocalisedFileName(const std::string& fileName) {
  if (LanguageOfRun() == kItalian) return fileName;
  const std::string localised = LanguageOfRun() + "\\" + fileName;
  return FileFound(localised) ? localised : fileName;
}
