/*
 * Builds the row as a frame sized for three stars, with one slot per star centred on it; each slot
 * gets a full star or an outline, as its bit in the mask says.
 */
#include "app/scenes/StarRow.h"

#include "model/PersistentState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace Game::App {

Engine::GameObject& MakeStarRow(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                const Theme::Place& place, int stars, float size, float gap, Engine::Color behind) {
  Theme::Place rowPlace = place;
  // The caller's size is ignored: stars of 26 with gaps of 4 make a row 86 wide.
  rowPlace.size = {3.0f * size + 2.0f * gap, size};
  Engine::GameObject& row = world.CreateObject(name, &parent);
  // An empty frame that only places the stars.
  auto& rect = row.AddComponent<Engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = rowPlace.anchor;
  rect.anchoredPosition = rowPlace.position;
  rect.sizeDelta = rowPlace.size;
  for (int star = 1; star <= Scripts::PersistentState::MAX_STARS; ++star) {
    // Star 2 is the middle one, so sizes of 26 and gaps of 4 give -30, 0 and 30. This and the
    // row's width hold for three stars only.
    const float x = (static_cast<float>(star) - 2.0f) * (size + gap);
    Engine::GameObject& slot = world.CreateObject("Star_" + std::to_string(star), &row);
    auto& slotRect = slot.AddComponent<Engine::RectTransform>();
    slotRect.anchorMin = slotRect.anchorMax = slotRect.pivot = {0.5f, 0.5f};
    slotRect.anchoredPosition = {x, 0.0f};
    slotRect.sizeDelta = {size, size};
    // Star n is bit n - 1: a mask of 5 shows the first and third as earned.
    if (stars & (1 << (star - 1))) {
      Theme::MakeIcon(world, slot, "Earned", Theme::Icon::Star, Theme::Fill(), Theme::PRIMARY);
    } else {
      // An outline: a star with a smaller one of the colour behind over it.
      Engine::GameObject& empty = world.CreateObject("Empty", &slot);
      empty.AddComponent<Engine::RectTransform>().Stretch();
      Theme::MakeIcon(world, empty, "Outline", Theme::Icon::Star, Theme::Fill(), Theme::MUTED_TEXT);
      Theme::MakeIcon(world, empty, "Hollow", Theme::Icon::Star, Theme::Fill(size * 0.12f), behind);
    }
  }
  return row;
}

}  // namespace Game::App
