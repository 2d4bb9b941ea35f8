/*
 * Checks names by decoding each UTF-8 sequence to its code point, and renders arbitrary bytes as
 * printable ASCII.
 */
#include "platform/io/FileNames.h"

#include <cstdint>
#include <cstdio>

namespace Engine {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      length = 2;
      point = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      length = 3;
      point = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      length = 4;
      point = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    // Each continuation byte adds six bits: c3 a9 gives 0x03, then 0xe9.
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    // Indexed by sequence length: c0 af decodes to 0x2f, below 0x80, so it is refused as overlong.
    constexpr std::uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < SMALLEST[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

std::string ShowBytes(std::string_view name) {
  std::string shown;
  for (char ch : name) {
    const auto c = static_cast<std::uint8_t>(ch);
    // The backslash is escaped too, so a literal "\xe9" in a name cannot pass for an escaped byte.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      shown += ch;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace Engine
