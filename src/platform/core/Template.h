// A template is a function that builds an object tree under a fresh root; instantiating it
// makes a new copy. Blocks, the loading screen and finished models are templates.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class GameObject;

struct Template {
  std::string name;                          // the name the copy's root gets
  std::function<void(GameObject& root)> build;  // adds components, fields and children
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace Engine
