// The player's comfort settings, kept in the preferences under keys of their own: "reduce
// motion" (no camera shake, no punches, no turning title cube; fades stay) and a pattern on
// painted blocks, so that paint is not told by its colour alone. Absent keys mean off.
#pragma once

namespace Game::Scripts {

class ComfortSettings {
 public:
  static constexpr const char* REDUCE_MOTION_KEY = "REDUCE_MOTION";
  static constexpr const char* PAINT_PATTERN_KEY = "PAINT_PATTERN";

  // Read from the store each time, so that every scene sees the latest choice.
  static bool ReduceMotion();
  static bool PaintPattern();
  static void SetReduceMotion(bool on);
  static void SetPaintPattern(bool on);
};

}  // namespace Game::Scripts
