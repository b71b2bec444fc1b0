// A compiled message catalog (a GNU .mo file, as msgfmt writes it), read into memory: the
// translation of each message id, in UTF-8.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The translations of one catalog, by message context and id.
class Catalog {
 public:
  // The translation of id in context (empty: no context), or nullptr when the catalog has
  // none.
  const std::string* Find(std::string_view context, std::string_view id) const;
  // How many translations the catalog holds.
  std::size_t Size() const { return translations_.size(); }

 private:
  friend std::optional<Catalog> ParseCatalog(std::string_view bytes, std::string& error);
  std::map<std::string, std::string, std::less<>> translations_;
};

// The catalog in the bytes of a .mo file, either byte order. A file that is not one, that
// points outside itself or whose texts are not UTF-8 gives nullopt and the reason in error.
std::optional<Catalog> ParseCatalog(std::string_view bytes, std::string& error);
