// The puzzle scene, authored in code. Objects, top down:
//   "Main Camera"        orthographic camera tagged "MainCamera", looking along +z, framed by
//                        CameraController on "CameraTarget" with strips kept for the interface
//   "Background"         quad behind the grid; its material shows the chosen tool
//   "Puzzle Object"      the turning node (GameInput.RotateObject): drags turn it, zoom scales it
//     "Stage"            StageManager; the blocks ("Block_x_y_z") are made under it
//     "HandlerX", "HandlerY", "HandlerZ"  layer handles tagged "Crystal", each with two drag
//                        surfaces ("DragSurface") on the auxiliary layer
//     "BreakingBox"      the break effect (Animator, trigger "Explode")
//   "Gestures"           GestureManager with its drag, pinch and tap recognisers, and the
//                        desktop's right-button tap and right- or middle-button pan
//   "Game Input"         GameInput
//   "Music"              PlayMusic with the puzzle track
//   "Canvas"             the screen: under "SafeArea" the tool buttons, life bar and won
//                        panel; full-screen the game-over, fade and input-blocking screens
//
// Interface controls that input scripts reach with tap-ui:
//   "BreakButton"        shown while the break tool is active; switches to the paint tool
//   "PaintButton"        shown while the paint tool is active; switches to the break tool
//   "ClearZerosButton"   breaks every row whose hint is 0; once per stage
//   "UndoButton"         takes back the last break or paint (Ctrl+Z)
//   "HelpButton"         shows "HelpOverlay", the list of controls (F1 or ?); a click closes it
//   "MenuButton"         back to the stage choice (asking first while the stage is in play);
//                        the back key does the same
//   "WonPanel"           after the won sequence: "WonStageName", "WonTime", "WonBestTime",
//                        "NextStageButton" (hidden after the very last stage), "StagesButton"
//   "RetryButton", "StagesButton"  on the game-over screen
//   "HealthBar"          the lives: a slider the rules set, shown as a row of hearts
//   "StageClock"         the time on this stage, under the lives (hidden in the editor)
//   "GameOverScreen", "FadeScreen", "InputBlocker", "EditModeToolBar" (screens and bars)
#include "app/scenes/PuzzleScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/scenes/BlockOutline.h"
#include "app/scenes/HandleLook.h"
#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/PuzzlePanels.h"
#include "app/scenes/Theme.h"
#include "app/scenes/ToolBackdrop.h"
#include "input/CameraController.h"
#include "input/GameInput.h"
#include "input/GestureManager.h"
#include "model/PersistentState.h"
#include "platform/time/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/FaceDecals.h"
#include "platform/ui/Fader.h"
#include "platform/input/Gestures.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/LoadSceneManager.h"
#include "shell/PlayMusic.h"
#include "shell/PopupController.h"
#include "shell/SafeArea.h"
#include "model/UserStages.h"
#include "platform/ui/InputField.h"
#include "stage/EditorPanel.h"
#include "stage/PicBox.h"
#include "stage/StageClock.h"
#include "stage/StageManager.h"

namespace Game::App {

using namespace Game::Scripts;
using Engine::Color;
using Engine::GameObject;

namespace {

// The handles' invisible drag surfaces, a layer for each handle's own.
constexpr int AUXILIARY_LAYER = 8;
constexpr int AUXILIARY_LAYER_Z = 9;
constexpr int AUXILIARY_LAYER_Y = 10;
constexpr int MAX_LIVES = 5;
constexpr glm::vec2 START_ROTATION{-25.0f, 35.0f};
constexpr float CAMERA_DISTANCE = 5.0f;
constexpr float CAMERA_SIZE = 0.75f;  // the first estimate; the framing settles the size
// The strips along the top (life bar, menu) and bottom (tools) kept free, in UI units. With
// this box and these strips a 1280 x 720 window gets the size above; a tall one the width.
constexpr int UI_STRIP = 145;
constexpr glm::vec3 FRAMED_SIZE{1.6f, 0.8958f, 0.1f};

const Color BLOCK_COLOR{0.86f, 0.88f, 0.92f, 1.0f};
const Color HINT_COLOR{0.08f, 0.09f, 0.12f, 1.0f};
const Color BREAKING_BACKGROUND{0.16f, 0.24f, 0.38f, 1.0f};
const Color PAINTING_BACKGROUND{0.36f, 0.22f, 0.30f, 1.0f};
const Color HANDLE_COLOR{0.45f, 0.85f, 0.95f, 1.0f};

// --- interface helpers ---

Engine::RectTransform& Rect(GameObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& r = o.AddComponent<Engine::RectTransform>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

GameObject& FullScreen(Engine::World& w, GameObject& parent, const std::string& name, Color color) {
  GameObject& o = w.CreateObject(name, &parent);
  o.AddComponent<Engine::RectTransform>().Stretch();
  o.AddComponent<Engine::Image>().color = color;
  return o;
}

// The controls of the desktop, listed over the grid; one click anywhere closes it.
GameObject& HelpOverlay(Engine::World& w, GameObject& canvas) {
  GameObject& overlay = FullScreen(w, canvas, "HelpOverlay", Theme::DIM);
  overlay.AddComponent<Engine::Button>();
  struct Row {
    const char* keys;
    const char* does;
  };
  const Row rows[] = {
      {"Left click / tap", "use the tool on a block"},
      {"Right click", "paint or unpaint a block"},
      {"Drag", "turn the grid"},
      {"Right or middle drag, two fingers", "move the view"},
      {"Wheel, pinch, + -", "zoom"},
      {"Home, double tap on empty space", "fit the grid to the screen"},
      {"Space or Tab", "switch hammer and brush"},
      {"Arrow keys", "turn the grid a step"},
      {"] or Page Down, [ or Page Up", "peel a side slice, put it back"},
      {". and ,", "peel a front slice, put it back"},
      {"Ctrl+Z", "undo (a lost life stays lost)"},
      {"F1 or ?, Escape", "show or hide this list"},
  };
  // Two columns where the screen is wide, the keys above what they do where it is narrow.
  const Engine::Screen& screen = w.screen();
  const float pixelsPerUnit = (screen.width + screen.height) / (Theme::REFERENCE_RESOLUTION.x + Theme::REFERENCE_RESOLUTION.y);
  const bool wide = pixelsPerUnit > 0.0f && screen.width / pixelsPerUnit >= 1100.0f;
  // The wide panel keeps between the top and bottom strips: one a little too tall ran across
  // the lives row and hid the lower half of every heart but the rightmost, past its edge.
  const float room = wide ? screen.height / pixelsPerUnit - 2.0f * static_cast<float>(UI_STRIP) : 0.0f;
  const float row = wide ? std::clamp((room - 40.0f) / static_cast<float>(std::size(rows)), 30.0f, 42.0f) : 60.0f;
  const float rowsHeight = row * static_cast<float>(std::size(rows));
  GameObject& panel =
      Theme::MakePanel(w, overlay, "HelpPanel", Theme::Centre({0.0f, 0.0f}, {wide ? 1040.0f : 600.0f, rowsHeight + 40.0f}));
  float y = rowsHeight * 0.5f - row * 0.5f;
  const glm::vec2 cell{wide ? 500.0f : 580.0f, 30.0f};
  for (const Row& r : rows) {
    if (wide) {
      Theme::MakeLabel(w, panel, "HelpKeys", r.keys, Theme::FONT_SMALL, Theme::At({0.5f, 0.5f}, {-260.0f, y}, cell),
                       Theme::PRIMARY, Engine::TextAnchor::MiddleRight);
      Theme::MakeLabel(w, panel, "HelpDoes", r.does, Theme::FONT_SMALL, Theme::At({0.5f, 0.5f}, {264.0f, y}, cell),
                       Theme::TEXT, Engine::TextAnchor::MiddleLeft);
    } else {
      Theme::MakeLabel(w, panel, "HelpKeys", r.keys, Theme::FONT_SMALL, Theme::Centre({0.0f, y + 13.0f}, cell),
                       Theme::PRIMARY);
      Theme::MakeLabel(w, panel, "HelpDoes", r.does, Theme::FONT_SMALL, Theme::Centre({0.0f, y - 13.0f}, cell),
                       Theme::TEXT);
    }
    y -= row;
  }
  return overlay;
}

// --- the block ---

// One block: cube, collider, the twelve face visuals and the rules. The face visuals are one
// FaceDecals component rather than twelve child objects: the editor grid makes 8000 blocks in
// one step, and one component per block instead of twelve objects keeps that set-up within a
// frame and lets the renderer draw every hint of the grid in one batch.
Engine::TemplateRef BlockTemplate(const std::shared_ptr<PersistentState>& state,
                                  const Engine::MaterialRef& plain, const Engine::MaterialRef& painted) {
  auto t = std::make_shared<Engine::Template>();
  t->name = "Block";
  t->build = [state, plain, painted](GameObject& root) {
    // The block comes first: the set-up looks it up on each of thousands of copies.
    auto& box = root.AddComponent<PicBox>();
    box.State = state;
    box.MaterialDefault = plain;
    box.MaterialPainted = painted;
    auto& renderer = root.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = Engine::Mesh::Cube;
    renderer.material = plain;
    auto& decals = root.AddComponent<Engine::FaceDecals>();
    for (int face = 0; face < Engine::FaceDecals::FACE_COUNT; ++face) decals.Edit(face).color = HINT_COLOR;
    box.UseParts(&renderer, &decals);
    root.AddComponent<Engine::BoxCollider>();
  };
  return t;
}

// A layer handle: a small crystal the player drags along one axis of the grid. Two thin drag
// surfaces through its line, one flat and one upright, so that whatever way the grid is turned
// a ray through the finger meets at least one of them at a good angle.
GameObject& Handle(Engine::World& w, GameObject& parent, const std::string& name, const Engine::MaterialRef& material,
                   int surfaceLayer) {
  GameObject& h = w.CreateObject(name, &parent);
  h.tag = "Crystal";
  auto& renderer = h.AddComponent<Engine::MeshRenderer>();
  renderer.mesh = Engine::Mesh::Cube;
  renderer.material = material;
  h.AddComponent<Engine::BoxCollider>(glm::vec3(0.8f));
  constexpr float REACH = 80.0f;  // grid units: beyond any place the handle can reach
  for (glm::vec3 size : {glm::vec3(REACH, 0.02f, REACH), glm::vec3(0.02f, REACH, REACH)}) {
    GameObject& s = w.CreateObject("DragSurface", &h);
    s.layer = surfaceLayer;
    s.AddComponent<Engine::BoxCollider>(size);
  }
  return h;
}

// --- the stage editor's screen ---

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
    }
  GameObject& box = Theme::MakePanel(w, *panel, "StageNameField", Theme::Centre({0.0f, 12.0f}, {480.0f, 70.0f}), false);
  box.GetComponent<Engine::Image>()->color = Theme::TEXT;
  auto& input = box.AddComponent<Engine::InputField>();
  input.placeholder = "Letters, digits, spaces, dashes";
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

// The editor's screen: the four tools in a column on the left with their keys, save, pick
// hints and play along the bottom right, the verdict along the top, a line for notes.
EditorPanel& BuildEditorScreen(Engine::World& w, GameObject& toolBar, StageManager& stage, GameInput& input) {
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

}  // namespace

void BuildPuzzleScene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  std::shared_ptr<PersistentState> state = PersistentState::Shared();

  auto clip = [](const char* path) { return Engine::LoadAudioClip(path); };
  auto plain = Engine::MakeMaterial("Block", BLOCK_COLOR);
  auto painted = Engine::MakeMaterial("BlockPainted");  // coloured by the stage's PaintColor
  auto breaking = Engine::MakeMaterial("BreakingBackground", BREAKING_BACKGROUND);
  auto painting = Engine::MakeMaterial("PaintingBackground", PAINTING_BACKGROUND);
  auto handleMaterial = Engine::MakeMaterial("Handle", HANDLE_COLOR);

  // --- camera and background ---
  GameObject& cameraObject = w.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -CAMERA_DISTANCE));
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.orthographicSize = CAMERA_SIZE;
  camera.backgroundColor = BREAKING_BACKGROUND;
  auto& framing = cameraObject.AddComponent<CameraController>();
  framing.UiMargin = UiMargins{0, 0, UI_STRIP, UI_STRIP};
  // The framed rectangle: the grid with its handles at the start zoom, a unit in front of
  // the camera's distance (the camera stands one unit behind it). It only marks a box: the
  // collider stays switched off, so no ray ever hits it.
  GameObject& frame = w.CreateObject("CameraTarget");
  frame.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f - CAMERA_DISTANCE));
  auto& frameBox = frame.AddComponent<Engine::BoxCollider>(FRAMED_SIZE);
  frameBox.SetEnabled(false);
  framing.CameraTarget = &frameBox;

  GameObject& background = w.CreateObject("Background");
  background.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, CAMERA_DISTANCE));
  background.transform().SetLocalScale(glm::vec3(40.0f, 40.0f, 1.0f));
  auto& backgroundRenderer = background.AddComponent<Engine::MeshRenderer>();
  backgroundRenderer.mesh = Engine::Mesh::Quad;
  backgroundRenderer.material = breaking;
  // The quad keeps the tool's colour for the rules; the gradient behind the scene shows it.
  backgroundRenderer.SetEnabled(false);
  Engine::Image& backdrop = Theme::MakeBackdrop(w);
  auto& tint = backdrop.gameObject().AddComponent<ToolBackdrop>();
  tint.Source = &backgroundRenderer;
  tint.Target = &backdrop;

  // --- the puzzle object ---
  GameObject& pivot = w.CreateObject("Puzzle Object");
  GameObject& stageObject = w.CreateObject("Stage", &pivot);
  GameObject& handlerX = Handle(w, pivot, "HandlerX", handleMaterial, AUXILIARY_LAYER);
  GameObject& handlerZ = Handle(w, pivot, "HandlerZ", handleMaterial, AUXILIARY_LAYER_Z);
  GameObject& handlerY = Handle(w, pivot, "HandlerY", handleMaterial, AUXILIARY_LAYER_Y);
  GameObject& breakingBox = w.CreateObject("BreakingBox", &pivot);
  auto& explosion = breakingBox.AddComponent<Engine::Animator>();

  // --- gestures ---
  GameObject& gestures = w.CreateObject("Gestures");
  auto& gestureManager = gestures.AddComponent<GestureManager>();
  gestureManager.DragGesture = &gestures.AddComponent<Engine::DragGesture>();
  gestureManager.ScaleGesture = &gestures.AddComponent<Engine::PinchGesture>();
  gestureManager.TapGesture = &gestures.AddComponent<Engine::TapGesture>();
  gestureManager.SecondaryTapGesture = &gestures.AddComponent<Engine::TapGesture>();
  gestureManager.SecondaryTapGesture->Buttons = Engine::Gesture::ButtonBit(Engine::PointerButton::Secondary);
  gestureManager.PanGesture = &gestures.AddComponent<Engine::DragGesture>();
  gestureManager.PanGesture->Buttons = Engine::Gesture::ButtonBit(Engine::PointerButton::Secondary) |
                                       Engine::Gesture::ButtonBit(Engine::PointerButton::Middle);

  GameObject& music = w.CreateObject("Music");
  music.AddComponent<PlayMusic>().musicClip = clip("Audio/MusicPuzzle.wav");

  // --- the screen ---
  GameObject& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<Engine::Canvas>();
  auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = glm::vec2(1280.0f, 720.0f);
  scaler.matchWidthOrHeight = 0.5f;
  framing.ReferenceCanvas = &scaler;
  canvasObject.AddComponent<Engine::RectTransform>().Stretch();
  // The strips keep clear of notches and rounded corners; the screens below cover it all.
  GameObject& strips = w.CreateObject("SafeArea", &canvasObject);
  strips.AddComponent<Engine::RectTransform>().Stretch();
  strips.AddComponent<SafeArea>();

  // The strips: the tool (its icon says which one a tap uses) and clear zeros along the
  // bottom, the way back and the lives along the top.
  const glm::vec2 toolSize{230.0f, 96.0f};
  Engine::Button& breakButton = Theme::MakeButton(w, strips, "BreakButton", "Hammer",
                                                  Theme::At({1.0f, 0.0f}, {-40.0f, 40.0f}, toolSize),
                                                  Theme::ButtonStyle::Primary, Theme::Icon::Hammer);
  Engine::Button& paintButton = Theme::MakeButton(w, strips, "PaintButton", "Brush",
                                                  Theme::At({1.0f, 0.0f}, {-40.0f, 40.0f}, toolSize),
                                                  Theme::ButtonStyle::Primary, Theme::Icon::Brush);
  Engine::Button& zeroButton = Theme::MakeButton(w, strips, "ClearZerosButton", "Clear 0",
                                                 Theme::At({0.0f, 0.0f}, {40.0f, 40.0f}, toolSize),
                                                 Theme::ButtonStyle::Secondary, Theme::Icon::ClearZeros);
  Engine::Button& menuButton = Theme::MakeIconButton(w, strips, "MenuButton", Theme::Icon::Back,
                                                     Theme::At({0.0f, 1.0f}, {40.0f, -40.0f}, Theme::ICON_BUTTON_SIZE));
  auto& panels = canvasObject.AddComponent<PuzzlePanels>();
  {
    auto weak = panels.WeakSelf<PuzzlePanels>();
    auto leave = [weak] {
      if (auto p = weak.lock()) p->Leave();
    };
    menuButton.onClick.Subscribe(leave);
    // The back key closes the list of controls first, as it closes a popup.
    AddBackKey(w, [leave, &w] {
      auto* input = w.FindObjectOfType<GameInput>();
      if (input && input->HelpOverlay && input->HelpOverlay->activeSelf()) input->ToggleHelp();
      else leave();
    });
  }
  // The way back from a slip, in the bottom strip beside clear zeros (the strip's middle is
  // kept for the layer handle that rests below the grid's front corner); the list of controls
  // beside the way back.
  Engine::Button& undoButton = Theme::MakeIconButton(
      w, strips, "UndoButton", Theme::Icon::Undo,
      Theme::At({0.0f, 0.0f}, {Theme::MARGIN + toolSize.x + Theme::SPACING, 46.0f}, Theme::ICON_BUTTON_SIZE));
  Engine::Button& helpButton = Theme::MakeIconButton(
      w, strips, "HelpButton", Theme::Icon::Help,
      Theme::At({0.0f, 1.0f}, {Theme::MARGIN + Theme::ICON_BUTTON_SIZE.x + Theme::SPACING, -Theme::MARGIN},
                Theme::ICON_BUTTON_SIZE));
  Theme::SetTooltip(undoButton, "Undo (Ctrl+Z)");
  Theme::SetTooltip(helpButton, "Controls (F1)");
  Theme::SetTooltip(menuButton, "Stages");

  GameObject& healthObject = w.CreateObject("HealthBar", &strips);
  // Top right, clear of the menu button even on a narrow phone screen.
  Rect(healthObject, {1.0f, 1.0f}, {-40.0f, -52.0f}, {300.0f, 60.0f});
  auto& healthBar = healthObject.AddComponent<Engine::Slider>();
  healthBar.interactable = false;
  healthBar.wholeNumbers = true;
  Theme::MakeHearts(w, healthObject, healthBar, MAX_LIVES);

  Engine::Text& clockText = Theme::MakeLabel(
      w, strips, "StageClock", "0:00", Theme::FONT_BODY,
      Theme::At({1.0f, 1.0f}, {-Theme::MARGIN, -Theme::MARGIN - Theme::ICON_BUTTON_SIZE.y - 4.0f}, {200.0f, 36.0f}),
      Theme::MUTED_TEXT, Engine::TextAnchor::MiddleRight);
  auto& stageClock = clockText.gameObject().AddComponent<StageClock>();
  stageClock.Label = &clockText;

  // The editor's screen spans the safe area; its controls are placed around the grid.
  GameObject& toolBar = w.CreateObject("EditModeToolBar", &strips);
  toolBar.AddComponent<Engine::RectTransform>().Stretch();

  GameObject& gameOver = FullScreen(w, canvasObject, "GameOverScreen", Color{0.03f, 0.04f, 0.09f, 0.86f});
  auto& gameOverFader = gameOver.AddComponent<Engine::Fader>();
  Theme::MakeIcon(w, gameOver, "GameOverHeart", Theme::Icon::HeartBroken, Theme::Centre({0.0f, 120.0f}, {110.0f, 110.0f}),
                  Theme::DANGER);
  Theme::MakeLabel(w, gameOver, "GameOverText", "Out of lives", Theme::FONT_HEADING, Theme::Band(0.5f, 0.0f, 80.0f));
  panels.Build(w, strips, gameOver);

  GameObject& helpOverlay = HelpOverlay(w, canvasObject);

  GameObject& fadeScreen = FullScreen(w, canvasObject, "FadeScreen", Color{1.0f, 1.0f, 1.0f, 1.0f});
  auto& fadeFader = fadeScreen.AddComponent<Engine::Fader>();
  // Fully transparent, yet it takes every touch: nothing reaches the grid while it is up.
  GameObject& inputBlocker = FullScreen(w, canvasObject, "InputBlocker", Color{0.0f, 0.0f, 0.0f, 0.0f});

  // --- the stage ---
  auto& stage = stageObject.AddComponent<StageManager>();
  stage.State = state;
  stage.BoxPrefab = BlockTemplate(state, plain, painted);
  stage.CubePaintMaterial = painted;
  stage.BreakingMaterial = breaking;
  stage.PaintingMaterial = painting;
  stage.EditModeMaterial = Engine::MakeMaterial("EditMode", BLOCK_COLOR);
  stage.InputBlocker = &inputBlocker;
  stage.FadeScreen = &fadeFader;
  stage.HealthBar = &healthBar;
  stage.GameOverScreen = &gameOverFader;
  stage.EditModeToolBar = &toolBar;
  stage.Background = &backgroundRenderer;
  stage.camera = &camera;
  stage.BreakingBox = &explosion;
  stage.HurtAudio = clip("Audio/Hurt.wav");
  stage.BreakAudio = clip("Audio/Break.wav");
  stage.PaintOnAudio = clip("Audio/PaintOn.wav");
  stage.PaintOffAudio = clip("Audio/PaintOff.wav");
  stage.WinSound = clip("Audio/Win.wav");
  stage.FinishSound = clip("Audio/Finish.wav");
  stage.WinMusic = clip("Audio/MusicMenu.wav");
  stage.MaxLives = MAX_LIVES;
  stageClock.Stage = &stage;
  stage.HighlightMaterial = Engine::MakeMaterial("Differs", Color{0.91f, 0.36f, 0.36f, 1.0f});
  stage.GhostMaterial = Engine::MakeMaterial("DiffersEmpty", Color{0.98f, 0.72f, 0.66f, 1.0f});
  panels.Stage = &stage;

  // --- the input ---
  GameObject& inputObject = w.CreateObject("Game Input");
  auto& input = inputObject.AddComponent<GameInput>();
  input.Rotation = START_ROTATION;
  input.Scale = 0.7f;
  input.Camera = &camera;
  input.RotateObject = &pivot.transform();
  input.PaintButton = &paintButton;
  input.BreakButton = &breakButton;
  input.ZeroButton = &zeroButton;
  input.HandlerX = &handlerX;
  input.HandlerZ = &handlerZ;
  input.HandlerY = &handlerY;
  input.UndoButton = &undoButton;
  input.HelpButton = &helpButton;
  input.HelpOverlay = &helpOverlay;
  input.Framing = &framing;
  input.FramingAvoids = {&breakButton.gameObject(), &paintButton.gameObject(), &zeroButton.gameObject(),
                         &undoButton.gameObject(),  &helpButton.gameObject(),  &menuButton.gameObject(),
                         &healthObject,             &clockText.gameObject()};
  input.StageManager = &stage;
  input.GestureManager = &gestureManager;
  input.Outlines = MakeBlockOutlines(w, pivot, StageManager::MAX_STAGE_SIZE);
  input.AuxiliarLayer =
      Engine::LayerBit(AUXILIARY_LAYER) | Engine::LayerBit(AUXILIARY_LAYER_Z) | Engine::LayerBit(AUXILIARY_LAYER_Y);
  stage.gameInput = &input;
  // Rails, arrows, highlight and a place clear of the grid: dragging X toward -x peels the
  // high-x slices, Y toward -y the top layers, Z toward +z the low-z slices.
  DressHandle(w, pivot, handlerX, 0, -1.0f, input);
  DressHandle(w, pivot, handlerY, 1, -1.0f, input);
  DressHandle(w, pivot, handlerZ, 2, 1.0f, input);

  panels.Editor = &BuildEditorScreen(w, toolBar, stage, input);
}

void BuildEditorScene(Engine::Scene& scene) {
  PersistentState::Shared()->EditMode = true;
  BuildPuzzleScene(scene);
}

}  // namespace Game::App
