// A one-line text field: a click (or Focus) gives it the keyboard; typed text goes in,
// Backspace takes the last character out, Return submits. One field has the focus at a time.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class Text;

class InputField final : public Selectable {
 public:
  Text* textComponent = nullptr;  // shows the text, or the placeholder while it is empty
  std::string placeholder;
  std::size_t characterLimit = 32;  // characters, not bytes; 0: no limit

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;  // Return pressed while focused

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);

  void Focus();
  void Blur();
  bool isFocused() const;
  // The field that has the keyboard, or nullptr: keyboard shortcuts stay quiet while one has.
  static InputField* Focused();

 protected:
  void Awake() override { Show(); }
  void Start() override { Show(); }
  void OnPointerClick() override { Focus(); }
  void Update() override;
  void OnDisable() override { Blur(); }
  void OnDestroy() override { Blur(); }

 private:
  void Show();
  std::string text_;
  float blink_ = 0.0f;
};

}  // namespace Engine
