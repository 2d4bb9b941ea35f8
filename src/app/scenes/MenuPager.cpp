/*
 * Splits a list of objects into pages by switching them active or inactive. The buttons, Awake and
 * outside callers all go through ShowPage, which keeps `page` in range and updates the controls.
 * Items and PerPage may change later, but the display follows only at the next ShowPage.
 */
#include "app/scenes/MenuPager.h"

#include <algorithm>
#include <string>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Game::App {

// At least 1 even for an empty list, which keeps the clamp in ShowPage valid.
int MenuPager::pageCount() const {
  if (PerPage <= 0 || Items.empty()) return 1;
  // Rounds up: 17 items at 8 per page give 24 / 8 = 3 pages.
  return static_cast<int>((Items.size() + PerPage - 1) / PerPage);
}

void MenuPager::Awake() {
  // Only buttons set by the time Awake runs are connected.
  if (PreviousButton) PreviousButton->onClick.Subscribe(Engine::WhileAlive(*this, &MenuPager::ShowPreviousPage));
  if (NextButton) NextButton->onClick.Subscribe(Engine::WhileAlive(*this, &MenuPager::ShowNextPage));
  ShowPage(page);
}

void MenuPager::ShowPage(int index) {
  const int pages = pageCount();
  // Pulls the page back when the list has shrunk: page 1 of 9 items becomes page 0 once 8 are
  // left.
  page = std::clamp(index, 0, pages - 1);
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i]) Items[i]->SetActive(PageOf(static_cast<int>(i)) == page);
  const bool paged = pages > 1;
  if (PreviousButton) PreviousButton->gameObject().SetActive(paged && page > 0);
  if (NextButton) NextButton->gameObject().SetActive(paged && page < pages - 1);
  if (PageLabel) {
    PageLabel->gameObject().SetActive(paged);
    PageLabel->text = "Page " + std::to_string(page + 1) + " / " + std::to_string(pages);
  }
}

void MakePageControls(Engine::World& world, Engine::GameObject& root, MenuPager& pager, float bottom) {
  pager.PreviousButton = &Theme::MakeIconButton(world, root, "PreviousPageButton", Theme::Icon::Back,
                                                 Theme::At({0.5f, 0.0f}, {-200.0f, bottom}, {96.0f, 64.0f}));
  pager.NextButton = &Theme::MakeIconButton(world, root, "NextPageButton", Theme::Icon::Next,
                                             Theme::At({0.5f, 0.0f}, {200.0f, bottom}, {96.0f, 64.0f}));
  for (Engine::Button* b : {pager.PreviousButton, pager.NextButton})
    b->gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.0f};
  pager.PageLabel = &MakeMenuLabel(world, root, "PageLabel", "", 28, {0.5f, 0.0f}, {0.0f, bottom}, {260.0f, 64.0f});
  pager.PageLabel->gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.0f};
}

}  // namespace Game::App
