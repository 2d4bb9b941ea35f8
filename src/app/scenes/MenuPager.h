// Shows a long list of menu items a page at a time, with "PreviousPageButton",
// "NextPageButton" and the "PageLabel" ("Page 2 / 3"); all three stay hidden for one page.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace Engine

namespace Game::App {

class MenuPager : public Engine::Component {
 public:
  std::vector<Engine::GameObject*> Items;
  int PerPage = 8;
  Engine::Button* PreviousButton = nullptr;
  Engine::Button* NextButton = nullptr;
  Engine::Text* PageLabel = nullptr;
  int page = 0;

  int pageCount() const;
  void ShowPage(int index);
  void ShowPreviousPage() { ShowPage(page - 1); }
  void ShowNextPage() { ShowPage(page + 1); }
  // The page that holds item `index`.
  int PageOf(int index) const { return PerPage > 0 ? index / PerPage : 0; }

 protected:
  void Awake() override;
};

// The pager's three controls centred along the bottom of `root`, `bottom` units up.
void MakePageControls(Engine::World& world, Engine::GameObject& root, MenuPager& pager, float bottom);

}  // namespace Game::App
