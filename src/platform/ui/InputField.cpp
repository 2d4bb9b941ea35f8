#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace Engine {

namespace {

InputField* focused = nullptr;  // main thread only, like every component call

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += ContinuationByte(c) ? 0 : 1;
  return n;
}

}  // namespace

void InputField::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Show();
  onValueChanged.Raise(text_);
}

void InputField::Focus() {
  if (!interactable) return;
  InputField* before = focused;
  focused = this;
  blink_ = 0.0f;
  if (before && before != this) before->Show();
  Show();
}

void InputField::Blur() {
  if (focused != this) return;
  focused = nullptr;
  Show();
}

bool InputField::isFocused() const { return focused == this; }

InputField* InputField::Focused() { return focused; }

void InputField::Update() {
  if (!isFocused()) return;
  Input& input = world().input();
  std::string next = text_;
  const std::string& typed = input.text();
  // Whole characters only, so the limit never leaves half a character behind.
  for (std::size_t i = 0; i < typed.size();) {
    std::size_t j = i + 1;
    while (j < typed.size() && ContinuationByte(typed[j])) ++j;
    const std::string character = typed.substr(i, j - i);
    i = j;
    // Control characters (a pasted line break, a tab) have no place in a one-line field.
    if (character.size() == 1 && (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F)) continue;
    if (characterLimit > 0 && CharacterCount(next) >= characterLimit) break;
    next += character;
  }
  if (input.GetKeyDown(Key::Backspace) && !next.empty()) {
    std::size_t end = next.size() - 1;
    while (end > 0 && ContinuationByte(next[end])) --end;
    next.resize(end);
  }
  if (next != text_) SetText(next);
  blink_ += world().time().deltaTime;
  Show();
  if (input.GetKeyDown(Key::Return)) onSubmit.Raise(text_);
}

void InputField::Show() {
  if (!textComponent) return;
  // The caret blinks about twice a second.
  const bool caret = isFocused() && std::fmod(blink_, 1.0f) < 0.6f;
  if (text_.empty() && !isFocused()) {
    textComponent->text = placeholder;
  } else {
    textComponent->text = text_ + (caret ? "|" : "");
  }
}

}  // namespace Engine
