// The build's checks of the message catalogs (po/*.po and the template po/kinelab.pot) and
// the pseudo-language made from the template, run before msgfmt compiles a catalog:
//
//   catalog_tool check FILE.po|FILE.pot TERMINAL_NOTE KEYS_NOTE
//       every text the screen draws fits code page 437, and every set of letter keys has
//       one letter for each Italian letter, none twice; each fault named by its file and line
//   catalog_tool complete FILE.po TEMPLATE.pot
//       every text of the template is in the catalog, translated and not fuzzy
//   catalog_tool pseudo TEMPLATE.pot KEYS_NOTE OUT.po
//       the pseudo-language: every text 30 % longer and bracketed, letter keys as they are
//
// The notes are the comments that xgettext puts on the texts of TrUtf8 (a terminal's, any
// UTF-8) and of TrKeys (letter keys); po/keywords.cmake gives them.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace {

// One entry of a catalog as its file has it.
struct Entry {
  std::string context;
  std::string id;
  std::string translation;  // the first form of a plural
  bool fuzzy = false;
  bool hasContext = false;
  std::vector<std::string> notes;  // the extracted comments ("#.")
  std::vector<std::string> flags;  // the "#," line's flags
  int line = 0;                    // where the entry's msgid starts
  int translationLine = 0;         // where its msgstr starts
};

struct Catalog {
  std::string path;
  std::vector<Entry> entries;  // the header (msgid "") left out
  std::string problem;         // why the file could not be read
};

// The text of a quoted string of a catalog line, its escapes resolved.
bool Unquote(const std::string& text, std::size_t from, std::string& out) {
  const std::size_t open = text.find('"', from);
  const std::size_t close = text.rfind('"');
  if (open == std::string::npos || close == open) return false;
  for (std::size_t i = open + 1; i < close; ++i) {
    if (text[i] != '\\' || i + 1 >= close) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      default:
        if (c >= '0' && c <= '7') {
          int value = 0;
          int digits = 0;
          while (digits < 3 && i < close && text[i] >= '0' && text[i] <= '7') {
            value = value * 8 + (text[i++] - '0');
            ++digits;
          }
          --i;
          out += static_cast<char>(value);
        } else {
          out += c;  // \" \\ and anything else stand for themselves
        }
    }
  }
  return true;
}

std::vector<std::string> SplitFlags(const std::string& text) {
  std::vector<std::string> flags;
  std::string flag;
  for (char c : text) {
    if (c == ',' || c == ' ') {
      if (!flag.empty()) flags.push_back(flag);
      flag.clear();
    } else {
      flag += c;
    }
  }
  if (!flag.empty()) flags.push_back(flag);
  return flags;
}

Catalog Read(const std::string& path) {
  Catalog catalog;
  catalog.path = path;
  std::ifstream file(path);
  if (!file) {
    catalog.problem = "cannot be read";
    return catalog;
  }
  Entry entry;
  bool started = false;   // the entry has its msgid
  bool complete = false;  // and its msgstr: what comes next starts another entry
  std::string* target = nullptr;
  const auto finish = [&]() {
    if (started && !(entry.id.empty() && !entry.hasContext)) catalog.entries.push_back(entry);
    entry = Entry();
    started = complete = false;
    target = nullptr;
  };
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      finish();
      continue;
    }
    if (line[0] == '#') {
      if (complete) finish();
      if (line.rfind("#~", 0) == 0) continue;  // an obsolete entry: not part of the catalog
      if (line.rfind("#.", 0) == 0) {
        entry.notes.push_back(line.substr(line.size() > 2 && line[2] == ' ' ? 3 : 2));
      } else if (line.rfind("#,", 0) == 0) {
        for (const std::string& flag : SplitFlags(line.substr(2))) {
          entry.flags.push_back(flag);
          if (flag == "fuzzy") entry.fuzzy = true;
        }
      }
      continue;
    }
    std::string text;
    if (line[0] == '"') {
      if (target == nullptr || !Unquote(line, 0, text)) {
        catalog.problem = "line " + std::to_string(number) + ": a string out of place";
        return catalog;
      }
      *target += text;
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string keyword = line.substr(0, space);
    if (space == std::string::npos || !Unquote(line, space, text)) {
      catalog.problem = "line " + std::to_string(number) + ": not a catalog line";
      return catalog;
    }
    if (complete && (keyword == "msgctxt" || keyword == "msgid")) finish();
    if (keyword == "msgctxt") {
      entry.hasContext = true;
      entry.context = text;
      target = &entry.context;
    } else if (keyword == "msgid") {
      started = true;
      entry.id = text;
      entry.line = number;
      target = &entry.id;
    } else if (keyword == "msgid_plural") {
      target = nullptr;  // the plural id is not looked up
    } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
      entry.translation = text;
      entry.translationLine = number;
      target = &entry.translation;
      complete = true;
    } else if (keyword.rfind("msgstr[", 0) == 0) {
      target = nullptr;  // other plural forms
      complete = true;
    } else {
      catalog.problem = "line " + std::to_string(number) + ": unknown keyword " + keyword;
      return catalog;
    }
  }
  finish();
  return catalog;
}

bool HasNote(const Entry& entry, const std::string& note) {
  for (const std::string& n : entry.notes) {
    if (n == note) return true;
  }
  return false;
}

// A text for a message: printable, with its line ends shown as \n.
std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// What is wrong with the letters of a set of letter keys ("" when nothing).
std::string LettersProblem(const std::string& italian, const std::string& letters) {
  if (letters.size() != italian.size()) {
    return "has " + std::to_string(letters.size()) + " letters for the " +
           std::to_string(italian.size()) + " of \"" + italian + "\"";
  }
  std::set<char> seen;
  for (char c : letters) {
    if (c < '!' || c > '~') return "has a key that is not a plain character: \"" + letters + "\"";
    if (c >= 'a' && c <= 'z')
      return "has a small letter: keys are upper case (\"" + letters + "\")";
    if (!seen.insert(c).second) return "has the letter " + std::string(1, c) + " twice";
  }
  return "";
}

int Check(const Catalog& catalog, const std::string& terminalNote, const std::string& keysNote) {
  const bool isTemplate =
      catalog.path.size() > 4 && catalog.path.compare(catalog.path.size() - 4, 4, ".pot") == 0;
  int faults = 0;
  const auto fault = [&](int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", catalog.path.c_str(), line, what.c_str());
    ++faults;
  };
  for (const Entry& entry : catalog.entries) {
    if (!HasNote(entry, terminalNote)) {
      // The screen draws the text in code page 437: a character it lacks would be a "?".
      const std::string missing = FirstCharacterNotInCp437(entry.id);
      if (!missing.empty()) {
        fault(entry.line, "the text \"" + Shown(entry.id) + "\" has \"" + missing +
                              "\", which the screen's code page 437 lacks");
      }
      const std::string missingHere = FirstCharacterNotInCp437(entry.translation);
      if (!isTemplate && !missingHere.empty()) {
        fault(entry.translationLine, "the translation of \"" + Shown(entry.id) + "\" has \"" +
                                         missingHere +
                                         "\", which the screen's code page 437 lacks");
      }
    }
    if (HasNote(entry, keysNote)) {
      const std::string italian = LettersProblem(entry.id, entry.id);
      if (!italian.empty()) fault(entry.line, "the Italian letter keys " + italian);
      const std::string problem =
          entry.translation.empty() ? "" : LettersProblem(entry.id, entry.translation);
      if (!problem.empty()) {
        fault(entry.translationLine,
              "the letter keys of \"" + Shown(entry.context) + "\" " + problem);
      }
    }
  }
  return faults == 0 ? 0 : 1;
}

using Key = std::pair<std::string, std::string>;

int Complete(const Catalog& catalog, const Catalog& templateFile) {
  std::map<Key, const Entry*> translated;
  for (const Entry& entry : catalog.entries) translated[{entry.context, entry.id}] = &entry;
  int faults = 0;
  for (const Entry& wanted : templateFile.entries) {
    const auto found = translated.find({wanted.context, wanted.id});
    if (found == translated.end()) {
      std::fprintf(stderr, "%s:%d: \"%s\" is not in %s (msgmerge it from the template)\n",
                   templateFile.path.c_str(), wanted.line, Shown(wanted.id).c_str(),
                   catalog.path.c_str());
      ++faults;
    } else if (found->second->translation.empty()) {
      std::fprintf(stderr, "%s:%d: \"%s\" is not translated\n", catalog.path.c_str(),
                   found->second->translationLine, Shown(wanted.id).c_str());
      ++faults;
    } else if (found->second->fuzzy) {
      std::fprintf(stderr, "%s:%d: the translation of \"%s\" is fuzzy\n", catalog.path.c_str(),
                   found->second->line, Shown(wanted.id).c_str());
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}

// The number of characters of a UTF-8 text (its bytes that do not continue a sequence).
std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string Pseudo(const std::string& text) {
  const std::size_t length = Characters(text);
  const std::size_t longer = (length * 13 + 9) / 10;  // 30 % more, rounded up
  return "[" + text + std::string(longer - length, '~') + "]";
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int WritePseudo(const Catalog& templateFile, const std::string& keysNote, const std::string& out) {
  std::ostringstream po;
  po << "msgid \"\"\nmsgstr \"\"\n"
        "\"Project-Id-Version: kinelab\\n\"\n"
        "\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
        "\"Last-Translator: catalog_tool\\n\"\n"
        "\"Language-Team: none\\n\"\n"
        "\"Language: pseudo\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const Entry& entry : templateFile.entries) {
    po << "\n";
    std::string flags;
    for (const std::string& flag : entry.flags) {
      if (flag != "fuzzy") flags += (flags.empty() ? "" : ", ") + flag;
    }
    if (!flags.empty()) po << "#, " << flags << "\n";
    if (entry.hasContext) po << "msgctxt " << Quoted(entry.context) << "\n";
    // Letter keys stay the Italian ones, so that the key scripts of the tour still answer.
    const std::string text = HasNote(entry, keysNote) ? entry.id : Pseudo(entry.id);
    po << "msgid " << Quoted(entry.id) << "\nmsgstr " << Quoted(text) << "\n";
  }
  std::ofstream file(out, std::ios::binary);
  file << po.str();
  file.close();
  if (!file) {
    std::fprintf(stderr, "catalog_tool: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

bool Readable(const Catalog& catalog) {
  if (catalog.problem.empty()) return true;
  std::fprintf(stderr, "%s: %s\n", catalog.path.c_str(), catalog.problem.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "check") {
    const Catalog catalog = Read(args[1]);
    return Readable(catalog) ? Check(catalog, args[2], args[3]) : 1;
  }
  if (args.size() == 3 && args[0] == "complete") {
    const Catalog catalog = Read(args[1]);
    const Catalog templateFile = Read(args[2]);
    return Readable(catalog) && Readable(templateFile) ? Complete(catalog, templateFile) : 1;
  }
  if (args.size() == 4 && args[0] == "pseudo") {
    const Catalog templateFile = Read(args[1]);
    return Readable(templateFile) ? WritePseudo(templateFile, args[2], args[3]) : 1;
  }
  std::fputs(
      "usage: catalog_tool check FILE TERMINAL_NOTE KEYS_NOTE\n"
      "       catalog_tool complete FILE.po TEMPLATE.pot\n"
      "       catalog_tool pseudo TEMPLATE.pot KEYS_NOTE OUT.po\n",
      stderr);
  return 2;
}
