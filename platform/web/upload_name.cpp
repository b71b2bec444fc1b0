/*
 * Checks a browser's file name step by step and builds the name to store, or stops at the first
 * broken rule with a reason for the page. The type is split off, a copy number and blanks are
 * dropped, and the rest goes character by character into code page 437, in which the length is
 * counted, before it is turned into the disk name.
 */
#include "platform/web/upload_name.h"

#include <cctype>
#include <string_view>

#include "platform/cp437.h"

namespace {

UploadName Refused(const std::string& why) {
  return UploadName{"", why};
}

// Whether the name ends with a browser's " (N)", the number it gives a second download.
bool EndsWithCopyNumber(const std::string& stem, std::size_t& start) {
  if (stem.empty() || stem.back() != ')') return false;
  std::size_t open = stem.size() - 1;
  while (open > 0 && std::isdigit(static_cast<unsigned char>(stem[open - 1]))) --open;
  // For "foo (1)" open ends at 5, the digit, and start becomes 4, the bracket; the blank before it
  // is left to the caller. "()" without digits does not count.
  if (open == 0 || open == stem.size() - 1 || stem[open - 1] != '(') return false;
  start = open - 1;
  return true;
}

}  // namespace

UploadName NameForUpload(const std::string& fileName, int maxLength) {
  const std::size_t point = fileName.rfind('.');
  std::string type = point == std::string::npos ? "" : fileName.substr(point);
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (type != ".dwg" && type != ".fct") {
    return Refused("l'estensione deve essere .dwg (corpo) o .fct (moto)");
  }
  std::string stem = fileName.substr(0, point);
  if (std::size_t start = 0; EndsWithCopyNumber(stem, start)) stem.erase(start);
  std::string kept;
  for (char c : stem) {
    if (c != ' ') kept += c;
  }
  if (kept.empty()) return Refused("il nome è vuoto");

  // Character by character (a UTF-8 sequence at a time), as the save dialog's keys type it.
  std::string typed;
  for (std::size_t i = 0; i < kept.size();) {
    std::size_t end = i + 1;
    while (end < kept.size() && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) ++end;
    const std::string character = kept.substr(i, end - i);
    const std::string code = Utf8ToCp437Keys(character);
    // Exactly one byte must result, so typed.size() later counts characters: one that takes two
    // bytes in UTF-8 counts once.
    if (code.size() != 1) {
      return Refused("il carattere " + character + " non si può scrivere nel nome");
    }
    if (static_cast<unsigned char>(code[0]) < 32 ||
        std::string_view("/\\:*?").find(code[0]) != std::string_view::npos) {
      return Refused("un nome non può contenere / \\ : * ?");
    }
    typed += code;
    i = end;
  }
  if (typed[0] == '.') return Refused("un nome non può cominciare con un punto");
  if (static_cast<int>(typed.size()) > maxLength) {
    return Refused("il nome ha più di " + std::to_string(maxLength) + " caratteri");
  }
  // type is already in lower case, so ".DWG" is stored as ".dwg".
  return UploadName{FileNameToDisk(typed) + type, ""};
}
