// File names as the game shows and keeps them. A name is bytes to the file system but text to
// the game (a stage's name is its record's key and an analytics value), so a name that is not
// UTF-8 is skipped where files are listed, and shown by its bytes when it is mentioned.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool IsUtf8(std::string_view text);

// The name with every byte outside printable ASCII written as \xNN ("Caf\xe9.json").
std::string ShowBytes(std::string_view name);

}  // namespace Engine
