#include "platform/catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

// The first word of every .mo file, as read in the byte order that wrote it.
constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kMagicSwapped = 0xDE120495;
// The header's fixed part: magic, revision, count, two table offsets, hash size and offset.
constexpr std::size_t kHeaderBytes = 28;
// What separates a message's context from its id in the file.
constexpr char kContextEnd = '\x04';

class Reader {
 public:
  Reader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

  // The 32-bit word at offset; false when it is not inside the file.
  bool Word(std::size_t offset, uint32_t& value) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<uint8_t>(bytes_[offset + (swapped_ ? i : 3 - i)]);
      v = (v << 8) | byte;
    }
    value = v;
    return true;
  }

  // The string of entry index in the table at tableOffset (a length and an offset each).
  bool String(uint32_t tableOffset, uint32_t index, std::string_view& text) const {
    const std::size_t entry = std::size_t{tableOffset} + std::size_t{index} * 8;
    uint32_t length = 0;
    uint32_t offset = 0;
    if (!Word(entry, length) || !Word(entry + 4, offset)) return false;
    if (offset > bytes_.size() || bytes_.size() - offset < length) return false;
    text = bytes_.substr(offset, length);
    return true;
  }

 private:
  std::string_view bytes_;
  bool swapped_;
};

// A text up to its first NUL: a plural entry holds its forms one after the other, and the
// program asks for the first.
std::string_view FirstForm(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The charset the header names ("" when it names none), lower-cased.
std::string HeaderCharset(std::string_view header) {
  const std::string_view key = "charset=";
  std::string lower(header);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t at = lower.find(key);
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  const std::size_t end = lower.find_first_of(" \t\r\n;", start);
  return lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

const std::string* Catalog::Find(std::string_view context, std::string_view id) const {
  std::string key;
  if (!context.empty()) {
    key.reserve(context.size() + 1 + id.size());
    key.append(context).append(1, kContextEnd);
  }
  key.append(id);
  const auto found = translations_.find(key);
  return found == translations_.end() ? nullptr : &found->second;
}

std::optional<Catalog> ParseCatalog(std::string_view bytes, std::string& error) {
  uint32_t magic = 0;
  if (bytes.size() < kHeaderBytes || !Reader(bytes, false).Word(0, magic) ||
      (magic != kMagic && magic != kMagicSwapped)) {
    error = "not a message catalog";
    return std::nullopt;
  }
  const Reader reader(bytes, magic == kMagicSwapped);
  uint32_t revision = 0;
  uint32_t count = 0;
  uint32_t originals = 0;
  uint32_t translations = 0;
  reader.Word(4, revision);
  reader.Word(8, count);
  reader.Word(12, originals);
  reader.Word(16, translations);
  // Revisions 0 and 1 differ only in strings that depend on the system, which a catalog of
  // this program does not have.
  if ((revision >> 16) > 1) {
    error = "a message catalog of an unknown revision";
    return std::nullopt;
  }
  // Both tables (a length and an offset for each entry) lie inside the file.
  const auto tableFits = [&bytes, count](uint32_t offset) {
    return offset <= bytes.size() && (bytes.size() - offset) / 8 >= count;
  };
  if (!tableFits(originals) || !tableFits(translations)) {
    error = "a message catalog whose tables lie outside the file";
    return std::nullopt;
  }

  Catalog catalog;
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view original;
    std::string_view translation;
    if (!reader.String(originals, i, original) || !reader.String(translations, i, translation)) {
      error = "entry " + std::to_string(i) + " of the message catalog lies outside the file";
      return std::nullopt;
    }
    const std::string_view id = FirstForm(original);
    const std::string_view text = FirstForm(translation);
    if (!IsUtf8(id) || !IsUtf8(text)) {
      error = "entry " + std::to_string(i) + " of the message catalog is not UTF-8";
      return std::nullopt;
    }
    if (id.empty()) {
      const std::string charset = HeaderCharset(translation);
      if (!charset.empty() && charset != "utf-8" && charset != "ascii" && charset != "us-ascii") {
        error = "a message catalog in " + charset + ", not UTF-8";
        return std::nullopt;
      }
      continue;
    }
    // An empty translation stands for none, as in the catalog's source.
    if (!text.empty()) catalog.translations_.emplace(id, text);
  }
  return catalog;
}
