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

#include <memory>
#include <string>

#include "app/scenes/BlockOutline.h"
#include "app/scenes/HandleLook.h"
#include "app/scenes/MenuKit.h"
#include "app/scenes/EditorToolBar.h"
#include "app/scenes/HelpOverlay.h"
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
#include "shell/SafeArea.h"
#include "stage/PicBox.h"
#include "stage/StageClock.h"
#include "stage/StageManager.h"
#include "shell/ComfortSettings.h"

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

// The camera that frames the grid, and the background whose colour shows the tool.
struct PuzzleCamera {
  Engine::Camera* camera;
  CameraController* framing;
  Engine::MeshRenderer* background;
};

PuzzleCamera BuildCamera(Engine::World& w, const Engine::MaterialRef& breaking) {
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

  return {&camera, &framing, &backgroundRenderer};
}

GestureManager& BuildGestures(Engine::World& w) {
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

  return gestureManager;
}

// The controls along the top and bottom strips, inside the safe area.
struct PuzzleStrips {
  Engine::Button* breakButton;
  Engine::Button* paintButton;
  Engine::Button* zeroButton;
  Engine::Button* menuButton;
  Engine::Button* undoButton;
  Engine::Button* helpButton;
  GameObject* healthObject;
  Engine::Slider* healthBar;
  Engine::Text* clockText;
  StageClock* stageClock;
  GameObject* toolBar;
};

PuzzleStrips BuildStrips(Engine::World& w, GameObject& strips, PuzzlePanels& panels) {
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
  {
    auto leave = Engine::WhileAlive(panels, &PuzzlePanels::Leave);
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
  PlaceRect(healthObject, {1.0f, 1.0f}, {-40.0f, -52.0f}, {300.0f, 60.0f});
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

  return {&breakButton, &paintButton, &zeroButton, &menuButton, &undoButton, &helpButton,
          &healthObject, &healthBar, &clockText, &stageClock, &toolBar};
}

}  // namespace

void BuildPuzzleScene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  std::shared_ptr<PersistentState> state = PersistentState::Shared();

  auto clip = [](const char* path) { return Engine::LoadAudioClip(path); };
  auto plain = Engine::MakeMaterial("Block", BLOCK_COLOR);
  auto painted = Engine::MakeMaterial("BlockPainted");  // coloured by the stage's PaintColor
  if (Scripts::ComfortSettings::PaintPattern()) painted->SetPattern(Engine::Material::Pattern::Stripes);
  auto breaking = Engine::MakeMaterial("BreakingBackground", BREAKING_BACKGROUND);
  auto painting = Engine::MakeMaterial("PaintingBackground", PAINTING_BACKGROUND);
  auto handleMaterial = Engine::MakeMaterial("Handle", HANDLE_COLOR);

  const PuzzleCamera view = BuildCamera(w, breaking);

  // --- the puzzle object ---
  GameObject& pivot = w.CreateObject("Puzzle Object");
  GameObject& stageObject = w.CreateObject("Stage", &pivot);
  GameObject& handlerX = Handle(w, pivot, "HandlerX", handleMaterial, AUXILIARY_LAYER);
  GameObject& handlerZ = Handle(w, pivot, "HandlerZ", handleMaterial, AUXILIARY_LAYER_Z);
  GameObject& handlerY = Handle(w, pivot, "HandlerY", handleMaterial, AUXILIARY_LAYER_Y);
  GameObject& breakingBox = w.CreateObject("BreakingBox", &pivot);
  auto& explosion = breakingBox.AddComponent<Engine::Animator>();

  GestureManager& gestureManager = BuildGestures(w);

  GameObject& music = w.CreateObject("Music");
  music.AddComponent<PlayMusic>().musicClip = clip("Audio/MusicPuzzle.wav");

  // --- the screen ---
  GameObject& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<Engine::Canvas>();
  auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = glm::vec2(1280.0f, 720.0f);
  scaler.matchWidthOrHeight = 0.5f;
  view.framing->ReferenceCanvas = &scaler;
  canvasObject.AddComponent<Engine::RectTransform>().Stretch();
  // The strips keep clear of notches and rounded corners; the screens below cover it all.
  GameObject& strips = w.CreateObject("SafeArea", &canvasObject);
  strips.AddComponent<Engine::RectTransform>().Stretch();
  strips.AddComponent<SafeArea>();

  auto& panels = canvasObject.AddComponent<PuzzlePanels>();
  const PuzzleStrips bar = BuildStrips(w, strips, panels);

  GameObject& gameOver = Theme::MakeScreenCover(w, canvasObject, "GameOverScreen", Color{0.03f, 0.04f, 0.09f, 0.86f});
  auto& gameOverFader = gameOver.AddComponent<Engine::Fader>();
  Theme::MakeIcon(w, gameOver, "GameOverHeart", Theme::Icon::HeartBroken, Theme::Centre({0.0f, 120.0f}, {110.0f, 110.0f}),
                  Theme::DANGER);
  Theme::MakeLabel(w, gameOver, "GameOverText", "Out of lives", Theme::FONT_HEADING, Theme::Band(0.5f, 0.0f, 80.0f));
  panels.Build(w, strips, gameOver);

  GameObject& helpOverlay = BuildHelpOverlay(w, canvasObject, static_cast<float>(UI_STRIP), state->EditMode);

  GameObject& fadeScreen = Theme::MakeScreenCover(w, canvasObject, "FadeScreen", Color{1.0f, 1.0f, 1.0f, 1.0f});
  auto& fadeFader = fadeScreen.AddComponent<Engine::Fader>();
  // Fully transparent, yet it takes every touch: nothing reaches the grid while it is up.
  GameObject& inputBlocker = Theme::MakeScreenCover(w, canvasObject, "InputBlocker", Color{0.0f, 0.0f, 0.0f, 0.0f});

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
  stage.HealthBar = bar.healthBar;
  stage.GameOverScreen = &gameOverFader;
  stage.EditModeToolBar = bar.toolBar;
  stage.Background = view.background;
  stage.camera = view.camera;
  stage.BreakingBox = &explosion;
  stage.HurtAudio = clip("Audio/Hurt.wav");
  stage.BreakAudio = clip("Audio/Break.wav");
  stage.PaintOnAudio = clip("Audio/PaintOn.wav");
  stage.PaintOffAudio = clip("Audio/PaintOff.wav");
  stage.WinSound = clip("Audio/Win.wav");
  stage.FinishSound = clip("Audio/Finish.wav");
  stage.WinMusic = clip("Audio/MusicMenu.wav");
  stage.MaxLives = MAX_LIVES;
  stage.PlayCovered = [&w, overlay = &helpOverlay] { return overlay->activeSelf() || PopupOpen(w); };
  bar.stageClock->Stage = &stage;
  stage.HighlightMaterial = Engine::MakeMaterial("Differs", Color{0.91f, 0.36f, 0.36f, 1.0f});
  stage.GhostMaterial = Engine::MakeMaterial("DiffersEmpty", Color{0.98f, 0.72f, 0.66f, 1.0f});
  panels.Stage = &stage;

  // --- the input ---
  GameObject& inputObject = w.CreateObject("Game Input");
  auto& input = inputObject.AddComponent<GameInput>();
  input.Rotation = START_ROTATION;
  input.Scale = 0.7f;
  input.Camera = view.camera;
  input.RotateObject = &pivot.transform();
  input.PaintButton = bar.paintButton;
  input.BreakButton = bar.breakButton;
  input.ZeroButton = bar.zeroButton;
  input.HandlerX = &handlerX;
  input.HandlerZ = &handlerZ;
  input.HandlerY = &handlerY;
  input.UndoButton = bar.undoButton;
  input.HelpButton = bar.helpButton;
  input.HelpOverlay = &helpOverlay;
  input.Framing = view.framing;
  // The won panel takes the right of a landscape screen, the foot of a portrait one.
  const bool beside = PuzzlePanels::WonPanelBeside(Theme::CanvasSize(w));
  (beside ? input.WonPanelRoom.x : input.WonPanelRoom.y) =
      (beside ? PuzzlePanels::WON_PANEL_SIZE.x : PuzzlePanels::WON_PANEL_SIZE.y) + PuzzlePanels::WON_PANEL_MARGIN;
  input.FramingAvoids = {&bar.breakButton->gameObject(), &bar.paintButton->gameObject(), &bar.zeroButton->gameObject(),
                         &bar.undoButton->gameObject(),  &bar.helpButton->gameObject(),  &bar.menuButton->gameObject(),
                         bar.healthObject,          &bar.clockText->gameObject()};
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

  panels.Editor = &BuildEditorToolBar(w, *bar.toolBar, stage, input);
}

}  // namespace Game::App
