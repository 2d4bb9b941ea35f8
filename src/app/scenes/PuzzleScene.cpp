// The puzzle scene, authored in code. Objects, top down:
//   "Main Camera"        orthographic camera tagged "MainCamera", looking along +z, framed by
//                        CameraController on "CameraTarget" with strips kept for the interface
//   "Background"         quad behind the grid; its material shows the chosen tool
//   "Puzzle Object"      the turning node (GameInput.RotateObject): drags turn it, zoom scales it
//     "Stage"            StageManager; the blocks ("Block_x_y_z") are made under it
//     "HandlerX", "HandlerZ"  layer handles tagged "Crystal", each with two drag surfaces
//                        ("DragSurface") on the auxiliary layer
//     "BreakingBox"      the break effect (Animator, trigger "Explode")
//   "Gestures"           GestureManager with its drag, pinch and tap recognisers
//   "Game Input"         GameInput
//   "Music"              PlayMusic with the puzzle track
//   "Canvas"             the screen: tool buttons, life bar, screens
//
// Interface controls that input scripts reach with tap-ui:
//   "BreakButton"        shown while the break tool is active; switches to the paint tool
//   "PaintButton"        shown while the paint tool is active; switches to the break tool
//   "ClearZerosButton"   breaks every row whose hint is 0; once per stage
//   "MenuButton"         back to the title screen
//   "GameOverMenuButton" on the game-over screen, back to the title screen
//   "HealthBar"          the life bar (not a button)
//   "GameOverScreen", "FadeScreen", "InputBlocker", "EditModeToolBar" (screens and bars)
#include "app/scenes/PuzzleScene.h"

#include <memory>
#include <string>

#include "input/CameraController.h"
#include "input/GameInput.h"
#include "input/GestureManager.h"
#include "model/PersistentState.h"
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/FaceDecals.h"
#include "platform/Fader.h"
#include "platform/Gestures.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/LoadSceneManager.h"
#include "shell/PlayMusic.h"
#include "model/UserStages.h"
#include "platform/ui/InputField.h"
#include "stage/EditorPanel.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::App {

using namespace Game::Scripts;
using Engine::Color;
using Engine::GameObject;

namespace {

constexpr int AUXILIARY_LAYER = 8;  // the handles' invisible drag surfaces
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

void Label(Engine::World& w, GameObject& parent, const std::string& text, int fontSize, Color color) {
  GameObject& o = w.CreateObject(parent.name + " Label", &parent);
  o.AddComponent<Engine::RectTransform>().Stretch();
  auto& t = o.AddComponent<Engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
}

Engine::Button& MakeButton(Engine::World& w, GameObject& parent, const std::string& name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& o = w.CreateObject(name, &parent);
  Rect(o, anchor, position, size);
  o.AddComponent<Engine::Image>().color = Color{0.95f, 0.95f, 0.97f, 1.0f};
  auto& b = o.AddComponent<Engine::Button>();
  Label(w, o, text, 30, HINT_COLOR);
  return b;
}

// A tool button's picture on its left, the word beside it: the hammer and the brush say at a
// glance which tool a tap will use.
void ToolIcon(Engine::World& w, Engine::Button& button, const std::string& spriteName) {
  GameObject& b = button.gameObject();
  GameObject& icon = w.CreateObject(b.name + " Icon", &b);
  Rect(icon, {0.0f, 0.5f}, {10.0f, 0.0f}, {64.0f, 64.0f});
  auto& image = icon.AddComponent<Engine::Image>();
  image.sprite = std::make_shared<Engine::Sprite>(Engine::Sprite{spriteName, ""});
  image.color = HINT_COLOR;
  image.raycastTarget = false;
  if (GameObject* label = b.FindChild(b.name + " Label")) {
    if (auto* rect = label->GetComponent<Engine::RectTransform>()) rect->SetOffsetMin({66.0f, 0.0f});
    if (auto* text = label->GetComponent<Engine::Text>()) text->fontSize = 26;
  }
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
GameObject& Handle(Engine::World& w, GameObject& parent, const std::string& name, const Engine::MaterialRef& material) {
  GameObject& h = w.CreateObject(name, &parent);
  h.tag = "Crystal";
  auto& renderer = h.AddComponent<Engine::MeshRenderer>();
  renderer.mesh = Engine::Mesh::Cube;
  renderer.material = material;
  h.AddComponent<Engine::BoxCollider>(glm::vec3(0.8f));
  constexpr float REACH = 80.0f;  // grid units: beyond any place the handle can reach
  for (glm::vec3 size : {glm::vec3(REACH, 0.02f, REACH), glm::vec3(0.02f, REACH, REACH)}) {
    GameObject& s = w.CreateObject("DragSurface", &h);
    s.layer = AUXILIARY_LAYER;
    s.AddComponent<Engine::BoxCollider>(size);
  }
  return h;
}

// --- the stage editor's screen ---

constexpr float EDITOR_BAR_WIDTH = 1180.0f;
const Color TOOL_PLAIN{0.95f, 0.95f, 0.97f, 1.0f};
const Color TOOL_SELECTED{0.95f, 0.65f, 0.25f, 1.0f};

// The tool bar along the bottom (four tools, then save, pick hints and play), the verdict
// along the top, a line for notes above the tool bar, and the popup for names and leaving.
void BuildEditorScreen(Engine::World& w, GameObject& canvas, GameObject& toolBar, StageManager& stage,
                       GameInput& input, Engine::Button& menuButton) {
  GameObject& panelObject = w.CreateObject("EditorPanel", &toolBar);
  auto& panel = panelObject.AddComponent<EditorPanel>();
  panel.Stage = &stage;
  panel.Input = &input;
  auto weak = panel.WeakSelf<EditorPanel>();
  auto on = [weak](void (EditorPanel::*action)()) {
    return [weak, action] {
      if (auto p = weak.lock()) ((*p).*action)();
    };
  };

  struct Tool {
    const char* name;
    const char* label;
    const char* icon;
  };
  const Tool tools[] = {{"AddBlockTool", "1 Add", "AddBlock"},
                        {"RemoveBlockTool", "2 Remove", "RemoveBlock"},
                        {"AddHintTool", "3 +Hint", "AddHint"},
                        {"RemoveHintTool", "4 -Hint", "RemoveHint"}};
  float x = 0.0f;
  for (int i = 0; i < 4; ++i) {
    Engine::Button& b = MakeButton(w, toolBar, tools[i].name, tools[i].label, {0.0f, 0.5f}, {x, 0.0f}, {150.0f, 100.0f});
    ToolIcon(w, b, tools[i].icon);
    b.onClick.Subscribe([weak, i] {
      if (auto p = weak.lock()) p->SelectTool(i);
    });
    panel.ToolButtons[static_cast<std::size_t>(i)] = &b;
    x += 160.0f;
  }
  panel.StyleTool = [](Engine::Button& b, bool selected) {
    if (auto* image = b.gameObject().GetComponent<Engine::Image>()) image->color = selected ? TOOL_SELECTED : TOOL_PLAIN;
  };
  const Tool actions[] = {{"SaveButton", "Save", "Save"}, {"PickHintsButton", "Pick hints", "PickHints"},
                          {"PlayStageButton", "Play", "Play"}};
  void (EditorPanel::*handlers[])() = {&EditorPanel::Save, &EditorPanel::PickHints, &EditorPanel::Play};
  x += 20.0f;
  for (int i = 0; i < 3; ++i) {
    Engine::Button& b = MakeButton(w, toolBar, actions[i].name, actions[i].label, {0.0f, 0.5f}, {x, 0.0f}, {170.0f, 100.0f});
    ToolIcon(w, b, actions[i].icon);
    b.onClick.Subscribe(on(handlers[i]));
    x += 180.0f;
  }

  GameObject& verdict = w.CreateObject("EditorVerdict", &canvas);
  Rect(verdict, {0.5f, 1.0f}, {0.0f, -30.0f}, {760.0f, 60.0f});
  auto& verdictBack = verdict.AddComponent<Engine::Image>();
  verdictBack.color = Color{0.1f, 0.12f, 0.2f, 0.85f};
  verdictBack.raycastTarget = false;
  GameObject& verdictText = w.CreateObject("EditorVerdictText", &verdict);
  verdictText.AddComponent<Engine::RectTransform>().Stretch();
  auto& verdictLabel = verdictText.AddComponent<Engine::Text>();
  verdictLabel.fontSize = 24;
  verdictLabel.color = Color{0.96f, 0.95f, 0.92f, 1.0f};
  panel.VerdictLabel = &verdictLabel;

  GameObject& note = w.CreateObject("EditorNote", &canvas);
  Rect(note, {0.5f, 0.0f}, {0.0f, 140.0f}, {900.0f, 40.0f});
  auto& noteLabel = note.AddComponent<Engine::Text>();
  noteLabel.fontSize = 24;
  noteLabel.color = Color{1.0f, 0.85f, 0.55f, 1.0f};
  panel.NoteLabel = &noteLabel;

  // The popup: a dimmed screen that takes every touch, a panel on it.
  GameObject& popup = FullScreen(w, canvas, "EditorPopup", Color{0.02f, 0.03f, 0.06f, 0.6f});
  GameObject& box = w.CreateObject("EditorPopupPanel", &popup);
  Rect(box, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 330.0f});
  box.AddComponent<Engine::Image>().color = Color{0.18f, 0.23f, 0.39f, 1.0f};
  GameObject& title = w.CreateObject("PopupTitle", &box);
  Rect(title, {0.5f, 1.0f}, {0.0f, -30.0f}, {600.0f, 50.0f});
  auto& titleText = title.AddComponent<Engine::Text>();
  titleText.fontSize = 36;
  titleText.color = Color{0.96f, 0.95f, 0.92f, 1.0f};
  panel.PopupTitle = &titleText;
  GameObject& field = w.CreateObject("StageNameField", &box);
  Rect(field, {0.5f, 0.5f}, {0.0f, 30.0f}, {520.0f, 64.0f});
  field.AddComponent<Engine::Image>().color = Color{0.96f, 0.95f, 0.92f, 1.0f};
  auto& nameField = field.AddComponent<Engine::InputField>();
  nameField.placeholder = "Stage name";
  nameField.characterLimit = MAX_USER_STAGE_NAME;
  GameObject& fieldText = w.CreateObject("StageNameFieldText", &field);
  fieldText.AddComponent<Engine::RectTransform>().Stretch();
  auto& fieldLabel = fieldText.AddComponent<Engine::Text>();
  fieldLabel.fontSize = 30;
  fieldLabel.color = HINT_COLOR;
  nameField.textComponent = &fieldLabel;
  panel.NameField = &nameField;
  GameObject& problem = w.CreateObject("PopupProblem", &box);
  Rect(problem, {0.5f, 0.5f}, {0.0f, -30.0f}, {600.0f, 40.0f});
  auto& problemText = problem.AddComponent<Engine::Text>();
  problemText.fontSize = 22;
  problemText.color = Color{0.68f, 0.71f, 0.81f, 1.0f};
  panel.PopupProblem = &problemText;
  panel.PopupOk = &MakeButton(w, box, "PopupOk", "OK", {0.5f, 0.0f}, {-110.0f, 30.0f}, {200.0f, 80.0f});
  panel.PopupCancel = &MakeButton(w, box, "PopupCancel", "Cancel", {0.5f, 0.0f}, {110.0f, 30.0f}, {200.0f, 80.0f});
  panel.Popup = &popup;
  popup.SetActive(false);

  menuButton.onClick.Subscribe([weak, state = stage.State] {
    if (auto p = weak.lock(); p && state && state->EditMode) p->Leave();
  });
  // Shown in the editor only; the stage set-up switches the tool bar, these follow the mode.
  const bool editing = stage.State && stage.State->EditMode;
  verdict.SetActive(editing);
  note.SetActive(editing);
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

  // --- the puzzle object ---
  GameObject& pivot = w.CreateObject("Puzzle Object");
  GameObject& stageObject = w.CreateObject("Stage", &pivot);
  GameObject& handlerX = Handle(w, pivot, "HandlerX", handleMaterial);
  GameObject& handlerZ = Handle(w, pivot, "HandlerZ", handleMaterial);
  GameObject& breakingBox = w.CreateObject("BreakingBox", &pivot);
  auto& explosion = breakingBox.AddComponent<Engine::Animator>();

  // --- gestures ---
  GameObject& gestures = w.CreateObject("Gestures");
  auto& gestureManager = gestures.AddComponent<GestureManager>();
  gestureManager.DragGesture = &gestures.AddComponent<Engine::DragGesture>();
  gestureManager.ScaleGesture = &gestures.AddComponent<Engine::PinchGesture>();
  gestureManager.TapGesture = &gestures.AddComponent<Engine::TapGesture>();

  GameObject& music = w.CreateObject("Music");
  music.AddComponent<PlayMusic>().musicClip = clip("Audio/MusicPuzzle.wav");

  // --- the screen ---
  GameObject& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<Engine::Canvas>();
  auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = glm::vec2(1280.0f, 720.0f);
  scaler.matchWidthOrHeight = 0.5f;
  framing.ReferenceCanvas = &scaler;

  Engine::Button& breakButton =
      MakeButton(w, canvasObject, "BreakButton", "Hammer", {1.0f, 0.0f}, {-40.0f, 40.0f}, {200.0f, 110.0f});
  Engine::Button& paintButton =
      MakeButton(w, canvasObject, "PaintButton", "Brush", {1.0f, 0.0f}, {-40.0f, 40.0f}, {200.0f, 110.0f});
  ToolIcon(w, breakButton, "Hammer");
  ToolIcon(w, paintButton, "Brush");
  Engine::Button& zeroButton =
      MakeButton(w, canvasObject, "ClearZerosButton", "Clear 0", {0.0f, 0.0f}, {40.0f, 40.0f}, {200.0f, 110.0f});
  Engine::Button& menuButton =
      MakeButton(w, canvasObject, "MenuButton", "Menu", {0.0f, 1.0f}, {40.0f, -40.0f}, {160.0f, 80.0f});
  menuButton.onClick.Subscribe([state] {
    // A stage tried from the editor goes back to the editor; the editor leaves by its panel.
    if (state->PlaysEditorStage()) LoadSceneManager::LoadScene("Editor");
    else if (!state->EditMode) LoadSceneManager::LoadScene("TitleScreen");
  });

  GameObject& healthObject = w.CreateObject("HealthBar", &canvasObject);
  // Top right, clear of the menu button even on a narrow phone screen.
  Rect(healthObject, {1.0f, 1.0f}, {-40.0f, -62.0f}, {320.0f, 36.0f});
  auto& healthBack = healthObject.AddComponent<Engine::Image>();
  healthBack.color = Color{0.1f, 0.1f, 0.12f, 0.8f};
  healthBack.raycastTarget = false;  // a life bar takes no touches
  auto& healthBar = healthObject.AddComponent<Engine::Slider>();
  healthBar.interactable = false;
  healthBar.wholeNumbers = true;
  GameObject& fill = w.CreateObject("Fill", &healthObject);
  auto& fillRect = fill.AddComponent<Engine::RectTransform>();
  fillRect.Stretch();
  auto& fillImage = fill.AddComponent<Engine::Image>();
  fillImage.color = Color{0.9f, 0.25f, 0.3f, 1.0f};
  fillImage.raycastTarget = false;
  healthBar.fillRect = &fillRect;

  GameObject& toolBar = w.CreateObject("EditModeToolBar", &canvasObject);
  Rect(toolBar, {0.5f, 0.0f}, {0.0f, 20.0f}, {EDITOR_BAR_WIDTH, 110.0f});

  GameObject& gameOver = FullScreen(w, canvasObject, "GameOverScreen", Color{0.05f, 0.05f, 0.08f, 0.85f});
  auto& gameOverFader = gameOver.AddComponent<Engine::Fader>();
  Label(w, gameOver, "Out of lives", 64, Color{1.0f, 1.0f, 1.0f, 1.0f});
  Engine::Button& gameOverMenu =
      MakeButton(w, gameOver, "GameOverMenuButton", "Menu", {0.5f, 0.25f}, {0.0f, 0.0f}, {240.0f, 100.0f});
  gameOverMenu.onClick.Subscribe([] { LoadSceneManager::LoadScene("TitleScreen"); });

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
  stage.HighlightMaterial = Engine::MakeMaterial("Differs", Color{0.91f, 0.36f, 0.36f, 1.0f});
  stage.GhostMaterial = Engine::MakeMaterial("DiffersEmpty", Color{0.98f, 0.72f, 0.66f, 1.0f});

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
  input.StageManager = &stage;
  input.GestureManager = &gestureManager;
  input.AuxiliarLayer = Engine::LayerBit(AUXILIARY_LAYER);
  stage.gameInput = &input;

  BuildEditorScreen(w, canvasObject, toolBar, stage, input, menuButton);
}

}  // namespace Game::App
