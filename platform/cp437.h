// Code page 437, the character set of the screen, the console and our files, to and from
// Unicode.
#pragma once

#include <cstdint>
#include <string>

// Code page 437 text as UTF-8 (the screen glyphs of the control codes included).
std::string Cp437ToUtf8(const std::string& cp437);
// UTF-8 text as code page 437; "?" for a character it lacks.
std::string Utf8ToCp437(const std::string& utf8);
// Typed UTF-8 as code page 437 key codes; characters it lacks are dropped.
std::string Utf8ToCp437Keys(const std::string& utf8);
// The Unicode code point of a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t code);
