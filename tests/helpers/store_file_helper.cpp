// A program that does one thing, store a file, so that a test can fail or kill it at each
// system call of that store: store-file-helper NAME CONTENT-FILE stores the bytes of
// CONTENT-FILE as NAME and exits with the store's I/O result.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) return 2;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return StoreFile(argv[1], bytes);
}
