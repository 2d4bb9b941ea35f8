#include "platform/core/Backend.h"

#include "platform/io/Log.h"

namespace Engine {

bool Backend::SaveScreenshot(const std::string& path, std::string* error) {
  (void)path;
  if (error) *error = "this backend cannot take screenshots";
  return false;
}

// Links come from authored buttons, but a link handed to the system opener must never be a
// file, a script or a custom scheme, so only web links pass.
bool Backend::OpenUrl(const std::string& url) {
  auto startsWith = [&url](const char* prefix) { return url.rfind(prefix, 0) == 0; };
  const bool web = (startsWith("http://") && url.size() > 7) || (startsWith("https://") && url.size() > 8);
  if (!web || url.find_first_of(" \t\r\n\"'`\\") != std::string::npos) {
    Log::Warning("refused to open the link \"" + url + "\": only http:// and https:// links are opened");
    return false;
  }
  lastUrl_ = url;
  return true;
}

}  // namespace Engine
