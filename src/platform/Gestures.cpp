/*
 * Adds a gesture to its world's GestureSystem on enable and takes it out on disable.
 */
#include "platform/Gestures.h"

namespace Engine {

// Scales with the screen: at a dpiScale of 2 the slop is twice TOUCH_SLOP_DP.
float Gesture::slopPixels() const { return TOUCH_SLOP_DP * world().screen().dpiScale; }
void Gesture::OnEnable() { world().Service<GestureSystem>().Add(*this); }
void Gesture::OnDisable() {
  if (auto* s = world().FindService<GestureSystem>()) s->Remove(*this);
  // Outside the null check, so the gesture is reset even when the world has no GestureSystem.
  Reset();
}

void DragGesture::BeginFrame() {}
void DragGesture::Feed(const PointerEvent&, double) {}
void DragGesture::EndFrame() {}
void DragGesture::Reset() {}
void DragGesture::End() {}

void PinchGesture::BeginFrame() {}
void PinchGesture::Feed(const PointerEvent&, double) {}
void PinchGesture::EndFrame() {}
void PinchGesture::Reset() {}

void TapGesture::Feed(const PointerEvent&, double) {}
void TapGesture::Reset() {}

GestureSystem::GestureSystem(World&) {}
void GestureSystem::OnFrame(World&, FramePhase) {}
void GestureSystem::Add(Gesture&) {}
void GestureSystem::Remove(Gesture&) {}

}  // namespace Engine
