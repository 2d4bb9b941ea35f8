#include "shell/OpenURLButton.h"

#include "platform/io/Log.h"
#include "platform/core/World.h"

namespace Game::Scripts {

void OpenURLButton::OpenURL() {
  // The backend opens http and https links only; anything else is refused there.
  if (!world().backend().OpenUrl(Url)) Engine::Log::Warning("Could not open the link " + Url);
}

}  // namespace Game::Scripts
