#pragma once

#include <string>
#include <string_view>

// The Windows code page 1251 bytes of a UTF-8 text; throws std::runtime_error
// when the text holds a character that the code page lacks.
std::string toCp1251(std::string_view utf8);
