// The editor's tool bar and the popup that asks a new stage's name.
#include "app/scenes/EditorToolBar.h"

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/Popup.h"
#include "app/scenes/Theme.h"
#include "model/UserStages.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PopupController.h"
#include "stage/EditorPanel.h"

namespace Game::App {

using namespace Game::Scripts;
using Engine::GameObject;

namespace {

// The name field in the game's popup: the question above, the field in the middle, OK and
// Cancel below. OK hands the typed name to the editor, which asks again when it is refused.
void AskStageName(Engine::World& w, const std::weak_ptr<EditorPanel>& editor, const std::string& message,
                  const std::string& name) {
  auto field = std::make_shared<std::weak_ptr<Engine::InputField>>();
  GameObject& shown = ShowPopup(w, message, [editor, field] {
    auto e = editor.lock();
    auto f = field->lock();
    if (e && f) e->NameGiven(f->text());
  });
  auto* popup = shown.GetComponent<Scripts::PopupController>();
  GameObject* panel = shown.FindChild("PopupPanel");
  if (!panel || !popup) return;
  if (GameObject* text = panel->FindChild("PopupText"))
    if (auto* rect = text->GetComponent<Engine::RectTransform>()) {
      rect->anchoredPosition = {0.0f, -24.0f};
      rect->sizeDelta = {560.0f, 70.0f};
      // A refused name's reason takes two lines in the room the prompt has; smaller, not squeezed.
      if (auto* label = text->GetComponent<Engine::Text>(); label && Theme::EstimateTextWidth(message, label->fontSize) > rect->sizeDelta.x)
        label->fontSize = Theme::FONT_BODY;
    }
  GameObject& box = Theme::MakePanel(w, *panel, "StageNameField", Theme::Centre({0.0f, 12.0f}, {480.0f, 70.0f}), false);
  box.GetComponent<Engine::Image>()->color = Theme::TEXT;
  auto& input = box.AddComponent<Engine::InputField>();
  input.placeholder = "Letters A-Z, digits, spaces, dashes";
  input.characterLimit = MAX_USER_STAGE_NAME;
  input.textComponent = &Theme::MakeLabel(w, box, "StageNameFieldText", "", Theme::FONT_BODY, Theme::Fill(8.0f),
                                          Theme::PRIMARY_TEXT);
  input.SetText(name);
  input.Focus();
  *field = input.WeakSelf<Engine::InputField>();
  // Return in the field is OK.
  input.onSubmit.Subscribe([popup = popup->WeakSelf<Scripts::PopupController>()](const std::string&) {
    if (auto p = popup.lock(); p && p->OkButton) p->OkButton->Click();
  });
}

}  // namespace

// The editor's screen: the four tools in a column on the left with their keys, save, pick
// hints and play along the bottom right, the verdict along the top, a line for notes.
EditorPanel& BuildEditorToolBar(Engine::World& w, GameObject& toolBar, StageManager& stage, GameInput& input) {
  auto& panel = toolBar.AddComponent<EditorPanel>();
  panel.Stage = &stage;
  panel.Input = &input;
  panel.LeaveScene = "MyStages";
  auto weak = panel.WeakSelf<EditorPanel>();

  struct Tool {
    const char* name;
    const char* caption;
    Theme::Icon icon;
  };
  const Tool tools[] = {{"AddBlockTool", "1  Add block", Theme::Icon::AddBlock},
                        {"RemoveBlockTool", "2  Remove block", Theme::Icon::RemoveBlock},
                        {"AddHintTool", "3  Add hint", Theme::Icon::AddHint},
                        {"RemoveHintTool", "4  Remove hint", Theme::Icon::RemoveHint}};
  // A wide screen stacks the tools down the left with their keys and names; a phone lines
  // them up above the actions, icons only, where the thumb is.
  const glm::vec2 canvas = Theme::CanvasSize(w);
  const bool wide = canvas.x >= 1000.0f;
  constexpr float TOOL = 88.0f;
  const float toolStep = (canvas.x - 2.0f * Theme::MARGIN - TOOL) / 3.0f;
  for (int i = 0; i < 4; ++i) {
    const float y = 150.0f - i * (TOOL + 14.0f);
    const Theme::Place place = wide ? Theme::At({0.0f, 0.5f}, {Theme::MARGIN, y}, {TOOL, TOOL})
                                    : Theme::At({0.0f, 0.0f}, {Theme::MARGIN + i * toolStep, Theme::MARGIN + 84.0f + Theme::SPACING},
                                                {TOOL, TOOL});
    Engine::Button& b = Theme::MakeIconButton(w, toolBar, tools[i].name, tools[i].icon, place);
    if (wide)
      Theme::MakeLabel(w, toolBar, std::string(tools[i].name) + "Caption", tools[i].caption, Theme::FONT_SMALL,
                       Theme::At({0.0f, 0.5f}, {Theme::MARGIN + TOOL + 12.0f, y}, {260.0f, TOOL}), Theme::MUTED_TEXT,
                       Engine::TextAnchor::MiddleLeft);
    b.onClick.Subscribe([weak, i] {
      if (auto p = weak.lock()) p->SelectTool(i);
    });
    panel.ToolButtons[static_cast<std::size_t>(i)] = &b;
  }
  panel.StyleTool = [](Engine::Button& b, bool selected) { Theme::SetSelected(b, selected); };

  struct Action {
    const char* name;
    const char* label;
    Theme::Icon icon;
    Theme::ButtonStyle style;
    void (EditorPanel::*run)();
  };
  const Action actions[] = {
      {"PlayStageButton", "Play", Theme::Icon::Play, Theme::ButtonStyle::Secondary, &EditorPanel::Play},
      {"PickHintsButton", "Pick hints", Theme::Icon::PickHints, Theme::ButtonStyle::Secondary, &EditorPanel::PickHints},
      {"SaveButton", "Save", Theme::Icon::Save, Theme::ButtonStyle::Primary, &EditorPanel::Save},
  };
  // A wide screen keeps the actions at their size in the lower right and the verdict along
  // the top beside the back and help buttons; a phone shares its width out among the actions
  // and puts the verdict on a row of its own under those buttons.
  const glm::vec2 size = wide ? glm::vec2(230.0f, 84.0f)
                              : glm::vec2((canvas.x - 2.0f * Theme::MARGIN - 2.0f * Theme::SPACING) / 3.0f, 84.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 at{-Theme::MARGIN - i * (size.x + Theme::SPACING), Theme::MARGIN};
    Engine::Button& b = Theme::MakeButton(w, toolBar, actions[i].name, actions[i].label, Theme::At({1.0f, 0.0f}, at, size),
                                          actions[i].style, actions[i].icon);
    b.onClick.Subscribe([weak, run = actions[i].run] {
      if (auto p = weak.lock()) ((*p).*run)();
    });
  }

  constexpr float TOP_BUTTONS_RIGHT = 252.0f;  // the back and help buttons' right edge
  const Theme::Place verdictPlace =
      wide ? Theme::At({0.5f, 1.0f}, {(TOP_BUTTONS_RIGHT - Theme::MARGIN) * 0.5f, -Theme::MARGIN},
                       {canvas.x - TOP_BUTTONS_RIGHT - Theme::MARGIN, 84.0f})
           : Theme::Band(1.0f, -Theme::MARGIN - Theme::ICON_BUTTON_SIZE.y - Theme::SPACING, 84.0f);
  GameObject& verdict = Theme::MakePanel(w, toolBar, "EditorVerdict", verdictPlace, false);
  verdict.GetComponent<Engine::Image>()->raycastTarget = false;
  panel.VerdictLabel = &Theme::MakeLabel(w, verdict, "EditorVerdictText", "", Theme::FONT_BODY, Theme::Fill(12.0f));
  panel.NoteLabel = &Theme::MakeLabel(w, toolBar, "EditorNote", "", Theme::FONT_BODY,
                                      Theme::Band(0.0f, wide ? 150.0f : 150.0f + TOOL + Theme::SPACING, 44.0f),
                                      Theme::PRIMARY);

  panel.Confirm = [&w](const std::string& question, std::function<void()> onOk) { ShowPopup(w, question, std::move(onOk)); };
  panel.AskName = [&w, weak](const std::string& message, const std::string& name) { AskStageName(w, weak, message, name); };
  panel.PopupOpen = [&w] { return PopupOpen(w); };
  return panel;
}

}  // namespace Game::App
