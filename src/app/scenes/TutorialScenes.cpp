// The two tutorial scenes, authored in code. Both have, top down:
//   "Main Camera"     orthographic, tagged "MainCamera", framed by CameraController on
//                     "CameraTarget" with the bubble's strip kept free
//   "MascotSpot"      the mascot ("Mascot"), kept standing in the interface's mascot corner
//   "Tutorial"        the script (Tutorial1 or Tutorial2) and the bubble's layout
//   "Music"           the menu track
//   "Canvas"          "TutorialBubble" (the speech bubble, a button that hurries the typing)
//                     with "TutorialText" and "TutorialStepButton"; "SkipButton"; "Fade"
// "Tutorial1" adds the demonstration object "TutorialDog" (blocks "Block_x_y_z"), its finished
// model "TutorialDogDone" and the break effect "BreakingBox". "Tutorial2" adds "Background",
// "Blocks" with the hand-placed blocks, "BreakingBox", "Gestures", and on the canvas
// "ProgressSlider", "BreakButton" and "PaintButton". "Tutorial3" adds "Background", "Blocks" with
// one small stage a lesson ("Lesson1" ... with blocks "Block_x_y_z"), "BreakingBox",
// "Gestures", and on the canvas "ProgressSlider" and "ClearZerosButton".
#include "app/scenes/TutorialScenes.h"

#include <array>
#include <memory>
#include <string>

#include "app/scenes/Mascot.h"
#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/Theme.h"
#include "input/CameraController.h"
#include "input/GestureManager.h"
#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "platform/time/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/FaceDecals.h"
#include "platform/ui/Fader.h"
#include "platform/input/Gestures.h"
#include "platform/io/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/io/Resources.h"
#include "platform/render/VoxelMesh.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/PlayMusic.h"
#include "tutorial/BubbleLayout.h"
#include "tutorial/ScreenAnchor.h"
#include "tutorial/Tutorial1.h"
#include "tutorial/Tutorial2.h"
#include "tutorial/Tutorial3.h"
#include "tutorial/Tutorial3Lessons.h"
#include "tutorial/TutorialBox.h"
#include "tutorial/TutorialObject.h"
#include "shell/ComfortSettings.h"

namespace Game::App {

using namespace Game::Scripts;
using Engine::Color;
using Engine::GameObject;

namespace {

constexpr const char* SKIP_QUESTION = "Skip the tutorial?";
constexpr const char* DEMONSTRATION_STAGE = "Tutorial/TutorialDog.json";
constexpr float CAMERA_DISTANCE = 5.0f;
constexpr float DOG_SCALE = Tutorial1::SHOWN_SCALE;
constexpr float BLOCK_SCALE = 0.3f;  // the second tutorial's blocks
constexpr float MASCOT_DEPTH = 2.0f;  // in front of the camera, clear of everything else

const Color BLOCK_COLOR{0.86f, 0.88f, 0.92f, 1.0f};
const Color HINT_COLOR{0.08f, 0.09f, 0.12f, 1.0f};
const Color HIGHLIGHT_COLOR{1.0f, 0.93f, 0.6f, 1.0f};
const Color BREAKING_BACKGROUND{0.16f, 0.24f, 0.38f, 1.0f};
const Color PAINTING_BACKGROUND{0.36f, 0.22f, 0.30f, 1.0f};
// The speech bubble is the one light panel: the mascot's words read as its own voice.
const Color BUBBLE = Theme::TEXT;
const Color BUBBLE_INK = Theme::BACKGROUND_TOP;
const glm::vec2 TOOL_SIZE{230.0f, 96.0f};

Engine::AudioClipRef Clip(const char* path) { return Engine::LoadAudioClip(path); }

// The mascot's three voices, the same in every tutorial.
template <class T>
void GiveVoices(T& tutorial) {
  tutorial.MascotVoice1 = Clip("Audio/Voice1.wav");
  tutorial.MascotVoice2 = Clip("Audio/Voice2.wav");
  tutorial.MascotVoice3 = Clip("Audio/Voice3.wav");
}

// "Gestures": the one-finger drag, the pinch and the tap the exercises listen to.
GestureManager& MakeTutorialGestures(Engine::World& w) {
  GameObject& gestures = w.CreateObject("Gestures");
  auto& manager = gestures.AddComponent<GestureManager>();
  manager.DragGesture = &gestures.AddComponent<Engine::DragGesture>();
  manager.ScaleGesture = &gestures.AddComponent<Engine::PinchGesture>();
  manager.TapGesture = &gestures.AddComponent<Engine::TapGesture>();
  return manager;
}

GameObject& MakeCamera(Engine::World& w, Color background) {
  GameObject& o = w.CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.transform().SetLocalPosition({0.0f, 0.0f, -CAMERA_DISTANCE});
  auto& camera = o.AddComponent<Engine::Camera>();
  camera.orthographicSize = 1.0f;
  camera.backgroundColor = background;
  return o;
}

// Marks the part of the scene the camera keeps in view (the collider only marks a box: it is
// switched off, so no ray hits it).
void Frame(Engine::World& w, GameObject& cameraObject, Engine::CanvasScaler& scaler, glm::vec3 centre, glm::vec2 size) {
  GameObject& target = w.CreateObject("CameraTarget");
  target.transform().SetLocalPosition({centre.x, centre.y, 1.0f - CAMERA_DISTANCE});
  auto& box = target.AddComponent<Engine::BoxCollider>(glm::vec3(size, 0.1f));
  box.SetEnabled(false);
  auto& framing = cameraObject.AddComponent<CameraController>();
  framing.CameraTarget = &box;
  framing.ReferenceCanvas = &scaler;
}

// The speech bubble, the step and skip buttons and the mascot, wired into the tutorial, and
// the camera's framing of the box (centre, size) clear of the bubble. Returns the safe-area
// root the scene's own controls go under.
GameObject& BuildTutorialInterface(Engine::World& w, TutorialBase& tutorial, GameObject& cameraObject,
                                   glm::vec3 frameCentre, glm::vec2 frameSize) {
  // Everything but the fade stands inside the screen's safe area.
  GameObject& root = MakeMenuCanvas(w, /*background=*/false, /*rebuildOnResize=*/false);
  GameObject& canvas = *root.parent();
  auto& canvasComponent = *canvas.GetComponent<Engine::Canvas>();
  Frame(w, cameraObject, *canvas.GetComponent<Engine::CanvasScaler>(), frameCentre, frameSize);

  // Placed by the bubble's layout.
  GameObject& spot = w.CreateObject("MascotCorner", &root);
  auto& spotRect = spot.AddComponent<Engine::RectTransform>();

  GameObject& bubble = Theme::MakePanel(w, root, "TutorialBubble", Theme::Fill(), false);
  auto& bubbleRect = *bubble.GetComponent<Engine::RectTransform>();
  auto& bubbleImage = *bubble.GetComponent<Engine::Image>();
  bubbleImage.color = BUBBLE;
  bubbleImage.outlineColor = Theme::PANEL_BORDER;
  auto& bubbleFader = bubble.AddComponent<Engine::Fader>();
  auto& hurry = bubble.AddComponent<Engine::Button>();
  // A tail of two steps toward the mascot; the layout puts it on the mascot's side.
  std::vector<Engine::RectTransform*> tail;
  for (float side : {22.0f, 13.0f}) {
    GameObject& step = w.CreateObject("Tail", &bubble);
    auto& r = step.AddComponent<Engine::RectTransform>();
    r.sizeDelta = glm::vec2(side);
    auto& image = step.AddComponent<Engine::Image>();
    image.color = BUBBLE;
    image.cornerRadius = 4.0f;
    image.raycastTarget = false;
    tail.push_back(&r);
  }
  auto& text = Theme::MakeLabel(w, bubble, "TutorialText", "", Theme::FONT_BODY, Theme::Fill(), BUBBLE_INK,
                                Engine::TextAnchor::UpperLeft);
  Engine::Button& step = Theme::MakeButton(w, bubble, "TutorialStepButton", "Next",
                                           Theme::At({1.0f, 0.0f}, {-14.0f, 12.0f}, {170.0f, 58.0f}),
                                           Theme::ButtonStyle::Primary, Theme::Icon::Next);
  Engine::Button& skip = Theme::MakeButton(w, root, "SkipButton", "Skip",
                                           Theme::At({1.0f, 1.0f}, {-16.0f, -16.0f}, {170.0f, 64.0f}),
                                           Theme::ButtonStyle::Secondary, Theme::Icon::Skip);

  auto& camera = *cameraObject.GetComponent<Engine::Camera>();
  GameObject& mascot = BuildMascot(w, camera, spot);
  mascot.parent()->GetComponent<ScreenAnchor>()->Depth = MASCOT_DEPTH;

  tutorial.TutorialCanvasGroup = &bubbleFader;
  tutorial.TutorialText = &text;
  tutorial.TutorialStepButton = &step;
  tutorial.Mascot = &mascot;
  tutorial.BubbleButton = &hurry;
  tutorial.SkipButton = &skip;

  // Skipping asks first; the back key asks too (and, while the question is open, closes it).
  Engine::World* world = &w;
  tutorial.ConfirmSkip = [world](std::function<void()> agreed) {
    if (!PopupOpen(*world)) ShowPopup(*world, SKIP_QUESTION, std::move(agreed));
  };
  tutorial.InputTaken = [world] { return PopupOpen(*world); };
  AddBackKey(w, Engine::WhileAlive(tutorial, &TutorialBase::RequestSkip));

  auto& layout = tutorial.gameObject().AddComponent<BubbleLayout>();
  layout.Canvas = &canvasComponent;
  layout.Area = root.GetComponent<Engine::RectTransform>();
  layout.Bubble = &bubbleRect;
  layout.MascotSpot = &spotRect;
  layout.Text = &text;
  layout.Tail = tail;
  layout.Framing = cameraObject.GetComponent<CameraController>();
  return root;
}

// The full-screen fade overlay, made last so that it covers everything on the canvas.
void AddFade(Engine::World& w, GameObject& root, TutorialBase& tutorial) {
  GameObject& fade = w.CreateObject("Fade", root.parent());
  fade.AddComponent<Engine::RectTransform>().Stretch();
  fade.AddComponent<Engine::Image>().color = Theme::BACKGROUND_TOP;
  auto& fader = fade.AddComponent<Engine::Fader>();
  fader.SetAlpha(0.0f);  // on and transparent until a script fades it
  tutorial.Fade = &fader;
}

// --- blocks ---

Engine::TemplateRef TutorialBoxTemplate(const std::shared_ptr<PersistentState>& state, const Engine::MaterialRef& plain) {
  auto t = std::make_shared<Engine::Template>();
  t->name = "Block";
  t->build = [state, plain](GameObject& root) {
    auto& box = root.AddComponent<TutorialBox>();
    box.State = state;
    auto& renderer = root.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = Engine::Mesh::Cube;
    renderer.material = plain;
    auto& decals = root.AddComponent<Engine::FaceDecals>();
    for (int face = 0; face < Engine::FaceDecals::FACE_COUNT; ++face) decals.Edit(face).color = HINT_COLOR;
    root.AddComponent<Engine::BoxCollider>();
  };
  return t;
}

StageDescription DemonstrationStage() {
  std::string error;
  auto text = Engine::Resources::ReadText(DEMONSTRATION_STAGE, &error);
  if (text) {
    auto read = ParseStageFile(*text, DEMONSTRATION_STAGE);
    if (read) return *read.stage;
    error = read.error;
  }
  Engine::Log::Error("The demonstration stage cannot be read: " + error);
  StageDescription fallback;
  const glm::ivec3 size = Tutorial1::DEMONSTRATION_SIZE;
  fallback.StageSize = V3(size.x, size.y, size.z);
  return fallback;
}

// The finished model: the stage's .vox, each voxel where its block stood.
void AddFinishedModel(GameObject& object, const StageDescription& stage) {
  std::string error;
  auto bytes = Engine::Resources::ReadBytes(stage.FinishedModel, &error);
  auto model = bytes ? ReadVox(*bytes, stage.FinishedModel) : VoxReadResult{std::nullopt, error};
  if (!model) {
    Engine::Log::Error("The demonstration's finished model cannot be read: " + model.error);
    return;
  }
  auto& mesh = object.AddComponent<Engine::VoxelMesh>();
  mesh.size = stage.StageSize.toVector3Int();
  for (const Voxel& v : model.model->voxels) {
    const V3 cell = VoxToGrid(V3(v.x, v.y, v.z));
    mesh.voxels.push_back(Engine::Voxel{static_cast<std::uint8_t>(cell.x), static_cast<std::uint8_t>(cell.y),
                                        static_cast<std::uint8_t>(cell.z), v.colorIndex});
  }
  for (int i = 1; i < 256; ++i) {
    const VoxColor c = model.model->ColorOf(static_cast<std::uint8_t>(i));
    mesh.palette[static_cast<std::size_t>(i)] = Engine::VoxelColor{c.r, c.g, c.b, c.a};
  }
  mesh.MarkChanged();
}

// The progress bar of the exercises under the top edge, with the caption under it that says
// what the exercise asks.
Engine::Slider& MakeProgressBar(Engine::World& w, GameObject& root, Engine::Text** caption) {
  GameObject& bar = w.CreateObject("ProgressSlider", &root);
  auto& barRect = bar.AddComponent<Engine::RectTransform>();
  barRect.anchorMin = barRect.anchorMax = barRect.pivot = glm::vec2(0.5f, 1.0f);
  barRect.anchoredPosition = {0.0f, -104.0f};
  barRect.sizeDelta = {440.0f, 26.0f};
  auto& track = bar.AddComponent<Engine::Image>();
  track.color = Theme::PANEL;
  track.cornerRadius = 13.0f;
  track.outline = 1.5f;
  track.outlineColor = Theme::PANEL_BORDER;
  track.raycastTarget = false;
  auto& slider = bar.AddComponent<Engine::Slider>();
  slider.interactable = false;
  GameObject& fill = w.CreateObject("Fill", &bar);
  auto& fillRect = fill.AddComponent<Engine::RectTransform>();
  fillRect.Stretch();
  auto& fillImage = fill.AddComponent<Engine::Image>();
  fillImage.color = Theme::SUCCESS;
  fillImage.cornerRadius = 13.0f;
  fillImage.raycastTarget = false;
  slider.fillRect = &fillRect;
  *caption = &Theme::MakeLabel(w, bar, "ExerciseLabel", "", Theme::FONT_SMALL,
                               Theme::At({0.5f, 0.0f}, {0.0f, -36.0f}, {620.0f, 32.0f}), Theme::MUTED_TEXT);
  return slider;
}

}  // namespace

void BuildTutorial1Scene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  std::shared_ptr<PersistentState> state = PersistentState::Shared();
  const StageDescription stage = DemonstrationStage();

  GameObject& cameraObject = MakeCamera(w, Theme::BACKGROUND_TOP);
  auto plain = Engine::MakeMaterial("TutorialBlock", BLOCK_COLOR);

  GameObject& dogObject = w.CreateObject("TutorialDog");
  auto& dog = dogObject.AddComponent<TutorialObject>();
  dog.StageData = stage;
  dog.State = state;
  dog.BoxPrefab = TutorialBoxTemplate(state, plain);
  dog.CubeMaterial = plain;
  dog.HighlightMaterial = Engine::MakeMaterial("TutorialHighlight", HIGHLIGHT_COLOR);
  dog.PaintMaterial = Engine::MakeMaterial("TutorialPaint", stage.PaintColor);
  if (Scripts::ComfortSettings::PaintPattern()) dog.PaintMaterial->SetPattern(Engine::Material::Pattern::Stripes);
  dog.BreakSound = Clip("Audio/Break.wav");
  dog.PaintSound = Clip("Audio/PaintOn.wav");
  // The burst is drawn at the size of its object: a block's.
  GameObject& effect = w.CreateObject("BreakingBox");
  effect.transform().SetLocalScale(glm::vec3(DOG_SCALE));
  dog.BreakingBox = &effect.AddComponent<Engine::Animator>();

  // Where the demonstration ends, so that the model takes the blocks' place exactly.
  GameObject& done = w.CreateObject("TutorialDogDone");
  const auto& last = Tutorial1::Demonstration().back();
  done.transform().SetEulerAngles(last.value);
  done.transform().SetLocalScale(glm::vec3(DOG_SCALE));
  AddFinishedModel(done, stage);

  GameObject& tutorialObject = w.CreateObject("Tutorial");
  auto& tutorial = tutorialObject.AddComponent<Tutorial1>();
  tutorial.TutorialDog = &dog;
  tutorial.TutorialDogDone = &done;
  GiveVoices(tutorial);
  AddMenuMusic(w);

  GameObject& root = BuildTutorialInterface(w, tutorial, cameraObject, glm::vec3(0.0f), {2.0f, 1.6f});
  AddFade(w, root, tutorial);
}

void BuildTutorial2Scene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  std::shared_ptr<PersistentState> state = PersistentState::Shared();
  GameObject& cameraObject = MakeCamera(w, BREAKING_BACKGROUND);
  auto& camera = *cameraObject.GetComponent<Engine::Camera>();

  auto plain = Engine::MakeMaterial("TutorialBlock", BLOCK_COLOR);
  auto painted = Engine::MakeMaterial("TutorialPaint", Theme::SUCCESS);
  if (Scripts::ComfortSettings::PaintPattern()) painted->SetPattern(Engine::Material::Pattern::Stripes);
  auto breaking = Engine::MakeMaterial("BreakingBackground", BREAKING_BACKGROUND);
  auto painting = Engine::MakeMaterial("PaintingBackground", PAINTING_BACKGROUND);

  GameObject& background = w.CreateObject("Background");
  background.transform().SetLocalPosition({0.0f, 0.0f, CAMERA_DISTANCE});
  background.transform().SetLocalScale({40.0f, 40.0f, 1.0f});
  auto& backgroundRenderer = background.AddComponent<Engine::MeshRenderer>();
  backgroundRenderer.mesh = Engine::Mesh::Quad;
  backgroundRenderer.material = breaking;

  // The blocks: a floor of three by three with a row of three on its left edge, small enough to
  // turn in view and large enough to tap. "Blocks" is what the drags turn; the group inside
  // holds a three-quarter view of its own, so the first look is not flat.
  GameObject& blocks = w.CreateObject("Blocks");
  GameObject& group = w.CreateObject("Group", &blocks);
  group.transform().SetLocalScale(glm::vec3(BLOCK_SCALE));
  group.transform().SetLocalEulerAngles({-22.0f, 35.0f, 0.0f});
  auto boxTemplate = TutorialBoxTemplate(state, plain);
  std::vector<TutorialBox*> boxes;
  std::vector<glm::ivec3> cells;
  for (int x = -1; x <= 1; ++x)
    for (int z = -1; z <= 1; ++z) cells.push_back({x, 0, z});
  for (int z = -1; z <= 1; ++z) cells.push_back({-1, 1, z});
  for (const glm::ivec3& c : cells) {
    GameObject& b = w.Instantiate(*boxTemplate, &group, glm::vec3(c) - glm::vec3(0.0f, 0.5f, 0.0f));
    b.name = "Block_" + std::to_string(c.x + 1) + "_" + std::to_string(c.y) + "_" + std::to_string(c.z + 1);
    boxes.push_back(b.GetComponent<TutorialBox>());
  }

  GameObject& effect = w.CreateObject("BreakingBox");
  effect.transform().SetLocalScale(glm::vec3(BLOCK_SCALE));
  auto& explosion = effect.AddComponent<Engine::Animator>();

  GestureManager& gestureManager = MakeTutorialGestures(w);

  GameObject& tutorialObject = w.CreateObject("Tutorial");
  auto& tutorial = tutorialObject.AddComponent<Tutorial2>();
  GiveVoices(tutorial);
  tutorial.Succes = Clip("Audio/Success.wav");
  tutorial.Blocks = &blocks;
  tutorial.Gestures = &gestureManager;
  tutorial.TutorialBoxes1 = boxes;
  tutorial.Camera = &camera;
  tutorial.BreakAnimation = &explosion;
  tutorial.BreakSound = Clip("Audio/Break.wav");
  tutorial.PaintSound = Clip("Audio/PaintOn.wav");
  tutorial.PaintMaterial = painted;
  tutorial.NormalMaterial = plain;
  tutorial.PaintBackground = painting;
  tutorial.Background = &backgroundRenderer;
  AddMenuMusic(w);

  GameObject& root = BuildTutorialInterface(w, tutorial, cameraObject, {0.0f, 0.0f, 0.0f}, {1.3f, 1.05f});

  tutorial.ProgressSlider = &MakeProgressBar(w, root, &tutorial.ExerciseLabel);

  // As on the puzzle screen: the visible button names the tool in use.
  Engine::Button& breakButton = Theme::MakeButton(w, root, "BreakButton", "Hammer",
                                                  Theme::At({1.0f, 0.0f}, {-16.0f, 0.0f}, TOOL_SIZE),
                                                  Theme::ButtonStyle::Primary, Theme::Icon::Hammer);
  Engine::Button& paintButton = Theme::MakeButton(w, root, "PaintButton", "Brush",
                                                  Theme::At({1.0f, 0.0f}, {-16.0f, 0.0f}, TOOL_SIZE),
                                                  Theme::ButtonStyle::Primary, Theme::Icon::Brush);
  breakButton.gameObject().SetActive(false);
  paintButton.gameObject().SetActive(false);
  tutorial.BreakButton = &breakButton;
  tutorial.PaintButton = &paintButton;
  Engine::Image& arrow = Theme::MakeIcon(w, root, "ToolArrow", Theme::Icon::Next,
                                         Theme::At({1.0f, 0.0f}, {-16.0f - TOOL_SIZE.x - 12.0f, 0.0f}, {96.0f, 96.0f}),
                                         Theme::PRIMARY);
  tutorial.ToolArrow = &arrow.gameObject();
  if (auto* layout = tutorialObject.GetComponent<BubbleLayout>()) {
    layout->AboveBubble.push_back(arrow.gameObject().GetComponent<Engine::RectTransform>());
    layout->FramingTopMargin = 180.0f;  // clear of the progress bar and its caption
    layout->AboveBubble.push_back(breakButton.gameObject().GetComponent<Engine::RectTransform>());
    layout->AboveBubble.push_back(paintButton.gameObject().GetComponent<Engine::RectTransform>());
  }
  AddFade(w, root, tutorial);
}

void BuildTutorial3Scene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  std::shared_ptr<PersistentState> state = PersistentState::Shared();
  GameObject& cameraObject = MakeCamera(w, BREAKING_BACKGROUND);
  auto& camera = *cameraObject.GetComponent<Engine::Camera>();
  auto plain = Engine::MakeMaterial("TutorialBlock", BLOCK_COLOR);
  // A block of the object hit by the hammer is painted, as in the game.
  auto painted = Engine::MakeMaterial("TutorialPaint", Theme::SUCCESS);
  auto boxTemplate = TutorialBoxTemplate(state, plain);

  // The lessons' stages under one turning node, in the same three-quarter view, each scaled
  // so that its longest side takes the same room on screen.
  GameObject& blocks = w.CreateObject("Blocks");
  GameObject& group = w.CreateObject("Group", &blocks);
  group.transform().SetLocalEulerAngles({-22.0f, 35.0f, 0.0f});
  GameObject& effect = w.CreateObject("BreakingBox");
  auto& explosion = effect.AddComponent<Engine::Animator>();
  std::vector<TutorialObject*> lessons;
  for (const Tutorial3Lesson& lesson : Tutorial3Lessons()) {
    GameObject& o = w.CreateObject("Lesson" + std::to_string(lessons.size() + 1), &group);
    const V3 size = lesson.stage.StageSize;
    const float scale = std::min(BLOCK_SCALE, 1.0f / static_cast<float>(std::max({size.x, size.y, size.z})));
    o.transform().SetLocalScale(glm::vec3(scale));
    auto& object = o.AddComponent<TutorialObject>();
    object.StageData = lesson.stage;
    object.State = state;
    object.BoxPrefab = boxTemplate;
    object.CubeMaterial = plain;
    object.HighlightMaterial = Engine::MakeMaterial("TutorialHighlight", HIGHLIGHT_COLOR);
    object.PaintMaterial = painted;
    object.BreakSound = Clip("Audio/Break.wav");
    object.PaintSound = Clip("Audio/PaintOn.wav");
    object.BreakingBox = &explosion;
    lessons.push_back(&object);
  }
  effect.transform().SetLocalScale(glm::vec3(BLOCK_SCALE * 0.7f));

  GestureManager& gestureManager = MakeTutorialGestures(w);

  GameObject& tutorialObject = w.CreateObject("Tutorial");
  auto& tutorial = tutorialObject.AddComponent<Tutorial3>();
  GiveVoices(tutorial);
  tutorial.Succes = Clip("Audio/Success.wav");
  tutorial.WrongSound = Clip("Audio/Hurt.wav");
  tutorial.Gestures = &gestureManager;
  tutorial.Camera = &camera;
  tutorial.Blocks = &blocks;
  tutorial.Lessons = lessons;
  AddMenuMusic(w);

  GameObject& root = BuildTutorialInterface(w, tutorial, cameraObject, {0.0f, 0.0f, 0.0f}, {1.3f, 1.05f});
  tutorial.ProgressSlider = &MakeProgressBar(w, root, &tutorial.ExerciseLabel);
  Engine::Button& zeros = Theme::MakeButton(w, root, "ClearZerosButton", "Clear 0",
                                            Theme::At({1.0f, 0.0f}, {-16.0f, 0.0f}, TOOL_SIZE),
                                            Theme::ButtonStyle::Secondary, Theme::Icon::ClearZeros);
  tutorial.ZeroButton = &zeros;
  if (auto* layout = tutorialObject.GetComponent<BubbleLayout>()) {
    layout->FramingTopMargin = 180.0f;  // clear of the progress bar and its caption
    layout->AboveBubble.push_back(zeros.gameObject().GetComponent<Engine::RectTransform>());
  }
  AddFade(w, root, tutorial);
}

}  // namespace Game::App
