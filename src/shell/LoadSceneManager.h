// Every scene change after start-up: the manager stores the scene that is left (never the
// start-up itself) under "PREVIOUS_SCENE", reports the change to analytics and loads the new scene in the background
// behind its loading screen. It lives on the surviving "LoadingScreen" object, made on first use.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Engine {
class GameObject;
}

namespace Game::Scripts {

class LoadSceneManager : public Engine::Component {
 public:
  static constexpr const char* PREVIOUS_SCENE_KEY = "PREVIOUS_SCENE";
  static constexpr const char* TEMPLATE_NAME = "LoadingScreen";

  // The cover shown while a scene loads; set in the template.
  Engine::GameObject* LoadingScreen = nullptr;

  // The one manager of the run: found among the loaded objects, else made from the
  // "LoadingScreen" template.
  static LoadSceneManager& Instance();
  static void LoadScene(int index);
  static void LoadScene(const std::string& scene);
  // Loads a fresh copy of the active scene behind the loading screen (a retry, the next
  // stage). Reported like any change; the stored previous scene stays what it was.
  static void ReloadScene();

  // The template that Instance instantiates (the scene list registers it).
  static void SetLoadingScreenTemplate(Engine::TemplateRef loadingScreen);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void InternalLoadScene(const std::string& name, int index);
  void ActualLoadScene(const std::string& name, int index);
  void LoadSceneAsync(int index);
};

}  // namespace Game::Scripts
