#include "shell/LoadSceneManager.h"

#include <cstdlib>

namespace Game::Scripts {

LoadSceneManager& LoadSceneManager::Instance() {
  std::abort();  // not yet: the scene flow arrives with the engine core
}
void LoadSceneManager::LoadScene(int) {}
void LoadSceneManager::LoadScene(const std::string&) {}
void LoadSceneManager::SetLoadingScreenTemplate(Engine::TemplateRef) {}
void LoadSceneManager::Awake() {}
void LoadSceneManager::Start() {}
void LoadSceneManager::InternalLoadScene(const std::string&, int) {}
void LoadSceneManager::ActualLoadScene(const std::string&, int) {}
void LoadSceneManager::LoadSceneAsync(int) {}

}  // namespace Game::Scripts
