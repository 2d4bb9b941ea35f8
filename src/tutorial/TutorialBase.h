// The shared base of the two tutorials: a mascot that types its lines into a speech bubble,
// one character per rendered frame, with a short voice and a bounce; a step button that moves
// the script on; a full-screen fade overlay; and timeline steps that play a demonstration on
// a TutorialObject.
//
// A script is a chain of steps: each starts a line (or a tween, a delayed call, a gesture
// subscription) and hands over the next step as what to run when it completes. Nothing blocks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace Engine {
class Button;
class Fader;
class GameObject;
class Sequence;
class Text;
class Transform;
}  // namespace Engine

namespace Game::Scripts {

class TutorialObject;

class TutorialBase : public Engine::Component {
 public:
  // The scene a tutorial ends in, by its last line or by a skip.
  static constexpr const char* END_SCENE = "TutorialWorld";
  // The preference key that says the tutorial of that scene has been played to its end.
  static std::string DoneKey(const std::string& sceneName) { return "TUTORIAL_DONE_" + sceneName; }

  // --- set when the scene is authored ---
  Engine::Fader* TutorialCanvasGroup = nullptr;  // the speech bubble: switched on and off, faded
  Engine::Text* TutorialText = nullptr;
  Engine::Button* TutorialStepButton = nullptr;  // shown only while a step waits for it
  Engine::Fader* Fade = nullptr;                 // full-screen overlay for the scripts' fades
  Engine::GameObject* Mascot = nullptr;          // punched each time a line starts
  float VoiceStart = 0.6f;                       // seconds into each voice clip
  float FadeDuration = 0.5f;                     // the bubble's fade in and out
  // A press on the bubble while a line types shows the whole line at once.
  Engine::Button* BubbleButton = nullptr;
  // Leaves the tutorial at once (through the confirmation, when the scene has one).
  Engine::Button* SkipButton = nullptr;

  // True while the bubble is open (from the start of an opening fade until a closing line is
  // dismissed).
  bool bubbleOpen() const { return previousText; }
  bool typing() const { return typingRoutine.IsRunning(); }
  bool ended() const { return ended_; }

  // Leaves for the tutorial world at once: reports the end (once) and loads the scene.
  void Skip();
  // The skip button and the back key: asks through ConfirmSkip when the scene has one, and
  // skips when the player agrees; without one it skips at once.
  void RequestSkip();
  // Asks the player whether to leave; runs the action it is given if they agree.
  std::function<void(std::function<void()> agreed)> ConfirmSkip;
  // True while something over the tutorial (a popup) takes the keys and the pointer.
  std::function<bool()> InputTaken;

 protected:
  void BaseStart();
  // Space or Enter does what a click would: the whole line while it types, else the step
  // button when it is shown.
  void Update() override;
  bool inputTaken() const { return InputTaken && InputTaken(); }

  void SpeakAction(const std::string& message, const Engine::AudioClipRef& voice, bool stop,
                   std::function<void()> next);
  // The end of a tutorial: reports it once, fades the overlay to opaque over `seconds` and
  // then loads the tutorial world.
  void EndTutorial(float seconds);

  // Timeline steps: each appends to the sequence (which the caller starts) a step and then a
  // pause of `interval` seconds. The block coordinates are copied when the step is added.
  static void Break(Engine::Sequence& sequence, TutorialObject& ob, int x, int y, int z, float interval);
  static void Paint(Engine::Sequence& sequence, TutorialObject& ob, int x, int y, int z, float interval);
  // Turns to the absolute world orientation (x, y, z), Euler degrees, over t seconds.
  static void Rotate(Engine::Sequence& sequence, Engine::Transform& tr, float x, float y, float z, float t,
                     float interval);

  // A step of a derived script as a callback that does nothing once the tutorial is gone.
  template <class T>
  std::function<void()> Then(void (T::*step)()) {
    auto self = WeakSelf<T>();
    return [self, step] {
      if (auto me = self.lock()) ((*me).*step)();
    };
  }

  bool previousText = false;

 private:
  struct Speech {
    std::string message;
    Engine::AudioClipRef voice;
    bool stop = false;
    std::function<void()> next;
  };

  void SpeakStep(const std::shared_ptr<Speech>& speech);
  void CloseStep(const std::shared_ptr<Speech>& speech);
  void SetButtonAction(std::function<void()> action);
  void ButtonAction();
  Engine::Routine WriteText(std::string text, std::function<void()> endCallback);
  void Hurry();

  std::function<void()> buttonAction;
  Engine::RoutineHandle typingRoutine;
  bool hurry_ = false;
  bool ended_ = false;
};

}  // namespace Game::Scripts
