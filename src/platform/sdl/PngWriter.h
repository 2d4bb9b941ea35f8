// Writes RGBA pixels as a PNG file (for screenshots). The image data is stored in deflate's
// uncompressed blocks, which every PNG reader accepts and which needs no compression library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Sdl {

// rgba: width * height * 4 bytes, top row first.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace Engine::Sdl
