/*
 * Keeps each switch as an integer preference, written as 1 or 0; only 1 reads as on, so a stored 2
 * counts as off.
 */
#include "shell/ComfortSettings.h"

#include "platform/io/Preferences.h"

namespace Game::Scripts {

bool ComfortSettings::ReduceMotion() { return Engine::Preferences::GetInt(REDUCE_MOTION_KEY, 0) == 1; }
bool ComfortSettings::PaintPattern() { return Engine::Preferences::GetInt(PAINT_PATTERN_KEY, 0) == 1; }
void ComfortSettings::SetReduceMotion(bool on) { Engine::Preferences::SetInt(REDUCE_MOTION_KEY, on ? 1 : 0); }
void ComfortSettings::SetPaintPattern(bool on) { Engine::Preferences::SetInt(PAINT_PATTERN_KEY, on ? 1 : 0); }

}  // namespace Game::Scripts
