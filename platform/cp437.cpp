// Code page 437, the character set of the screen, the console and our files, to and
// from Unicode.
#include "platform/cp437.h"

#include <array>
#include <string>

namespace {

// Codes 0-31 and 127 are the classic screen glyphs (smileys, card suits, arrows),
// since the program writes them as pictures, not as controls.
constexpr std::array<char16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Characters that people type for a code page 437 glyph that stands for them.
struct Alias {
  char32_t unicode;
  uint8_t code;
};
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1},  // beta, drawn as sharp s
    {0x03BC, 0xE6},  // Greek mu, drawn as micro sign
    {0x2126, 0xEA},  // ohm sign
    {0x2211, 0xE4},  // n-ary summation
    {0x2208, 0xEE},  // element of
    {0x00F8, 0xED},  // o with stroke, drawn as phi
    {0x2205, 0xED},  // empty set
};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decode one UTF-8 sequence at text[i], advancing i; a malformed byte decodes as
// U+FFFD and is skipped alone, so that one bad byte loses only itself.
char32_t DecodeUtf8(const std::string& text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return cp;
}

// The code page 437 byte of a code point; -1 when there is none. ASCII control
// characters stand for themselves (a typed Tab, a line end in a message).
int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int code = 0x80; code < 256; ++code) {
    if (kCp437[code] == cp) return code;
  }
  for (int code = 1; code < 0x20; ++code) {
    if (kCp437[code] == cp) return code;
  }
  if (cp == kCp437[0x7F]) return 0x7F;
  for (const Alias& alias : kAliases) {
    if (alias.unicode == cp) return alias.code;
  }
  return -1;
}

std::string ConvertUtf8(const std::string& utf8, bool dropUnknown) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    int code = UnicodeToCp437(DecodeUtf8(utf8, i));
    if (code >= 0) {
      out += static_cast<char>(code);
    } else if (!dropUnknown) {
      out += '?';
    }
  }
  return out;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  return kCp437[code];
}

std::string Cp437ToUtf8(const std::string& cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) AppendUtf8(out, kCp437[static_cast<uint8_t>(c)]);
  return out;
}

std::string Utf8ToCp437(const std::string& utf8) {
  return ConvertUtf8(utf8, false);
}

std::string Utf8ToCp437Keys(const std::string& utf8) {
  return ConvertUtf8(utf8, true);
}

std::string FileNameToDisk(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, kCp437[code]);
    }
  }
  return out;
}

std::string FileNameFromDisk(const std::string& diskName) {
  bool exact = false;
  return FileNameFromDisk(diskName, exact);
}

std::string FileNameFromDisk(const std::string& diskName, bool& exact) {
  static const std::string kReplacement = "\xEF\xBF\xBD";
  std::string out;
  size_t i = 0;
  while (i < diskName.size()) {
    const size_t start = i;
    const char32_t cp = DecodeUtf8(diskName, i);
    // A byte that starts no UTF-8 sequence: the name was written in code page 437, and it
    // shows as the very bytes it has.
    if (cp == 0xFFFD && diskName.compare(start, i - start, kReplacement) != 0) {
      exact = true;
      return diskName;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const int code = UnicodeToCp437(cp);
    out += code >= 0x80 ? static_cast<char>(code) : '?';
  }
  // A letter shown as "?", or as a look-alike of the code page, is not the letter on disk.
  exact = FileNameToDisk(out) == diskName;
  return out;
}

std::string FirstCharacterNotInCp437(const std::string& utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t start = i;
    if (UnicodeToCp437(DecodeUtf8(utf8, i)) < 0) return utf8.substr(start, i - start);
  }
  return "";
}
