// A component that writes each lifecycle call it gets to a shared journal, for tests of the
// order of calls.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace EngineTest {

using Journal = std::vector<std::string>;

// Keeps a reference to the journal, not a copy, so several recorders can write to one list in call
// order; the journal must outlive them.
class Recorder : public Engine::Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  std::function<void()> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;
  bool throwInUpdate = false;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", {}); }
  void Start() override { Note("Start", onStart); }
  void Update() override {
    Note("Update", onUpdate);
    // Thrown after Note, so a failing Update still leaves its entry and has run its hook.
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", {}); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  // Writes the entry before running the hook, so what the hook journals comes after it. Label
  // "First" and call "Start" give "First.Start". An empty hook is skipped, because calling an
  // empty std::function throws.
  void Note(const char* call, const std::function<void()>& then) {
    journal_.push_back(label_ + "." + call);
    if (then) then();
  }
  Journal& journal_;
  std::string label_;
};

}  // namespace EngineTest
