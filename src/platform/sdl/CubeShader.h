// The shaders of the block faces, and the two textures their labels are read from: the
// digits' distance fields and the table of where each number's digits sit on a face.
#pragma once

#include <string>

namespace Engine::Sdl {

extern const char* const CUBE_VS;
extern const char* const CUBE_FS;

class LabelTextures {
 public:
  LabelTextures() = default;
  ~LabelTextures();
  LabelTextures(const LabelTextures&) = delete;
  LabelTextures& operator=(const LabelTextures&) = delete;

  // Builds both textures from the font file and points the program's samplers and layout
  // constants at them. Needs a current GL context.
  bool Init(unsigned program, const std::string& fontFile, std::string* error);
  // Binds the textures to the units the program reads them from.
  void Bind() const;

 private:
  unsigned field_ = 0, layout_ = 0;
};

}  // namespace Engine::Sdl
