// Preference keys for a test safe area. The fitting itself always uses the safe area the
// backend reports; `hintcube --safe-area` is the way to try a notch on the desktop.
#pragma once

namespace Game::Scripts {

struct SafeAreaConstants {
  static constexpr const char* USE_TEST_SAFE_AREA = "UseTestSafeArea";
  static constexpr const char* SAFE_AREA_LEFT = "SafeAreaLeft";
  static constexpr const char* SAFE_AREA_BOTTOM = "SafeAreaBottom";
  static constexpr const char* SAFE_AREA_RIGHT = "SafeAreaRight";
  static constexpr const char* SAFE_AREA_TOP = "SafeAreaTop";
  static constexpr const char* UPDATE_EVERY_FRAME = "UpdateEveryFrame";
};

}  // namespace Game::Scripts
