#include "platform/World.h"
#include "platform/sdl/GlRenderer.h"

namespace Engine::Sdl {

void ExtractFrame(World&, const FontAtlas&, int, int, float, FrameBatches& out) { out.Clear(); }

}  // namespace Engine::Sdl
