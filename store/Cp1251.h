#pragma once

#include <string>
#include <string_view>

// The one converter between the program's UTF-8 texts and the Windows code
// page 1251 bytes that its files store.

// The code page 1251 bytes of a UTF-8 text; throws std::runtime_error when
// the text holds a character that the code page lacks.
std::string toCp1251(std::string_view utf8);

// Whether every character of the UTF-8 text has a code page 1251 byte.
bool fitsCp1251(std::string_view utf8);

// The UTF-8 text of code page 1251 bytes. The one byte that the code page
// leaves undefined (0x98) becomes U+FFFD, so any bytes give a text.
std::string fromCp1251(std::string_view bytes);
