// SHA-256 digests, written as sha256sum writes them, for telling files apart by content.
#pragma once

#include <string>
#include <string_view>

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
