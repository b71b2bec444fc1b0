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
// A file name of the program (code page 437) as the name it has on disk, in UTF-8; ASCII
// stays as it is.
std::string FileNameToDisk(const std::string& cp437);
// A name found on disk as the program shows and types it, in code page 437: a UTF-8 name
// converted ("?" for a character the code page lacks), any other name taken as code page 437
// bytes already.
std::string FileNameFromDisk(const std::string& diskName);
// The same, telling in exact whether the shown name spells the disk's: false when a letter
// the code page lacks was shown as "?" or as a look-alike (typing the shown name then gives
// another name).
std::string FileNameFromDisk(const std::string& diskName, bool& exact);
// The Unicode code point of a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t code);
// The first character of a UTF-8 text that code page 437 has no code for (a byte that starts
// no UTF-8 sequence counts as one), as its bytes; empty when every character has its code.
std::string FirstCharacterNotInCp437(const std::string& utf8);
