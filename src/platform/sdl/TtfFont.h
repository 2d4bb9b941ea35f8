// A font opened through SDL_ttf for the length of one atlas or field build: starts the
// library when nobody has, and closes the font and stops what it started when it goes.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace Engine::Sdl {

class TtfFont {
 public:
  TtfFont() = default;
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;
  ~TtfFont() {
    if (font_) TTF_CloseFont(font_);
    if (startedTtf_) TTF_Quit();
  }

  // Nothing, with *error saying why, when the library or the font cannot be opened.
  bool Open(const std::string& file, int pixelSize, std::string* error) {
    if (!TTF_WasInit()) {
      if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
      }
      startedTtf_ = true;
    }
    font_ = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font_ && error) *error = "cannot open font " + file + ": " + TTF_GetError();
    return font_ != nullptr;
  }

  TTF_Font* get() const { return font_; }

 private:
  TTF_Font* font_ = nullptr;
  bool startedTtf_ = false;
};

}  // namespace Engine::Sdl
