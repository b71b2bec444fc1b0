// The reader of compiled message catalogs on any bytes: it reads them or says why not, never
// reads outside them, and a catalog it reads holds no more texts than its tables have room
// for, none of them empty (an empty translation stands for none).
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/catalog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<Catalog> catalog = ParseCatalog(bytes, error);
  if (!catalog) {
    FUZZ_CHECK(!error.empty(), "a refused catalog without a reason");
    return 0;
  }
  // Each text takes an entry of 8 bytes in each table, and the tables lie inside the file.
  FUZZ_CHECK(catalog->Size() <= size / 8, "more texts than the file's tables have room for");
  // Look up pieces of the input itself, with and without a context.
  for (std::size_t start = 0; start < size && start < 64; start += 7) {
    const std::string_view id = bytes.substr(start, 12);
    for (const std::string_view context : {std::string_view(), bytes.substr(0, 4)}) {
      if (const std::string* text = catalog->Find(context, id)) {
        FUZZ_CHECK(!text->empty(), "an empty translation");
      }
    }
  }
  return 0;
}
