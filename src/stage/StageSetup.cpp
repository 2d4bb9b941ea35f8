// Building the grid for the chosen stage, in play mode from its asset, in edit mode as an
// empty editor grid with one object cell.
#include <array>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "model/UserStages.h"
#include "model/VoxModel.h"
#include "platform/time/Animator.h"
#include "platform/ui/Fader.h"
#include "platform/io/Log.h"
#include "platform/render/Material.h"
#include "platform/io/Resources.h"
#include "platform/render/VoxelMesh.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

const int StageManager::COLOR = Engine::Material::PropertyToID("_Color");
const int StageManager::TEXTURE = Engine::Material::PropertyToID("_Texture");
const int StageManager::EXPLODE = Engine::Animator::StringToHash("Explode");

namespace {

constexpr int NO_ROW = std::numeric_limits<int>::min();  // a row without an entry

// "Block_x_y_z", made without the temporaries of concatenation (8000 per set-up); it fits
// the string's own buffer.
std::string BlockName(int x, int y, int z) {
  std::string name = "Block";
  for (int v : {x, y, z}) {
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, v);
    name += '_';
    name.append(digits, written.ptr);
  }
  return name;
}

void SetObjectActive(Engine::Component* c, bool active) {
  if (c) c->gameObject().SetActive(active);
}

// The finished model as a template: one object with the model's voxels, each drawn where its
// grid cell's block stood. Nothing when the file is missing or unreadable (the message says
// which and why).
Engine::TemplateRef LoadFinishedModel(const std::string& path, glm::ivec3 stageSize, std::string* error) {
  if (path.empty()) {
    *error = "the stage names no finished model";
    return nullptr;
  }
  std::string readError;
  auto bytes = Engine::Resources::ReadBytes(path, &readError);
  if (!bytes) {
    *error = readError;
    return nullptr;
  }
  auto model = ReadVox(*bytes, path);
  if (!model) {
    *error = model.error;
    return nullptr;
  }
  // Built once here; every copy of the template shares the voxels and the palette.
  auto voxels = std::make_shared<std::vector<Engine::Voxel>>();
  voxels->reserve(model.model->voxels.size());
  for (const Voxel& v : model.model->voxels) {
    const V3 cell = VoxToGrid(V3(v.x, v.y, v.z));
    voxels->push_back(Engine::Voxel{static_cast<std::uint8_t>(cell.x), static_cast<std::uint8_t>(cell.y),
                                    static_cast<std::uint8_t>(cell.z), v.colorIndex});
  }
  auto palette = std::make_shared<std::array<Engine::VoxelColor, 256>>();
  for (int i = 1; i < 256; ++i) {
    const VoxColor c = model.model->ColorOf(static_cast<std::uint8_t>(i));
    (*palette)[static_cast<std::size_t>(i)] = Engine::VoxelColor{c.r, c.g, c.b, c.a};
  }
  auto t = std::make_shared<Engine::Template>();
  t->name = "FinishedModel";
  t->build = [voxels, palette, stageSize](Engine::GameObject& root) {
    auto& mesh = root.AddComponent<Engine::VoxelMesh>();
    mesh.size = stageSize;  // centred like the grid, so each voxel takes its block's place
    mesh.voxels = *voxels;
    mesh.palette = *palette;
    mesh.MarkChanged();
  };
  return t;
}

// A stage without a model of its own (the player's): its object cells in its paint colour, so
// that winning it shows the object, not grey blocks with hints.
Engine::TemplateRef ShapeModel(const StageDescription& stage) {
  const V3 size = stage.StageSize;
  auto voxels = std::make_shared<std::vector<Engine::Voxel>>();
  for (const V3& c : stage.BelongsToObject)
    if (c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < size.x && c.y < size.y && c.z < size.z)
      voxels->push_back(Engine::Voxel{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y),
                                      static_cast<std::uint8_t>(c.z), 1});
  if (voxels->empty()) return nullptr;
  const VoxColor paint = ToVoxColor(stage.PaintColor);
  auto t = std::make_shared<Engine::Template>();
  t->name = "FinishedModel";
  t->build = [voxels, paint, size](Engine::GameObject& root) {
    auto& mesh = root.AddComponent<Engine::VoxelMesh>();
    mesh.size = glm::ivec3(size.x, size.y, size.z);
    mesh.voxels = *voxels;
    mesh.palette[1] = Engine::VoxelColor{paint.r, paint.g, paint.b, 255};
    mesh.MarkChanged();
  };
  return t;
}

}  // namespace

PicBox* StageManager::Block(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= size_.x || y >= size_.y || z >= size_.z || matrix.empty()) return nullptr;
  return matrix[Index(x, y, z)];
}

bool StageManager::IsInsideGrid(glm::ivec3 pos) const {
  if (!stage) return false;
  const V3 s = stage->StageSize;
  return pos.x >= 0 && pos.x < s.x && pos.y >= 0 && pos.y < s.y && pos.z >= 0 && pos.z < s.z;
}

void StageManager::Awake() {
  if (!State) State = PersistentState::Shared();
  if (InputBlocker) InputBlocker->SetActive(false);
  SetObjectActive(FadeScreen, false);
  SetObjectActive(GameOverScreen, false);

  CurrentLives = MaxLives;
  if (HealthBar) HealthBar->maxValue = static_cast<float>(MaxLives);

  const std::string stageName = State->Stage;
  editMode_ = State->EditMode;
  // The editor reads its stage itself (EditMoteAwake): work kept from before, a stage to
  // edit, or nothing for a fresh grid.
  if (State->PlaysEditorStage()) {
    stage = *State->PlayStage;  // the editor's stage, played as it would be exported
  } else if (!editMode_) {
    std::string error;
    stage = FindStageAsset(State->World, stageName, &error);
    if (!stage) Engine::Log::Error(error);
  }

  try {
    if (editMode_) EditMoteAwake();
    else GameModeAwake();
  } catch (const std::out_of_range& e) {
    // An object cell outside the grid ends the set-up; what was built so far stays.
    Engine::Log::Error(std::string("Stage set-up stopped: ") + e.what());
    return;
  }

  // A resumed stage goes on from the time it had when it was left.
  startTime = Engine::Clock::UtcNow() + Engine::TimeSpan::FromSeconds(-resumedSeconds_);
  GameAnalytics::BeginPlayLevel(stageName);
}

void StageManager::Start() {
  if (!editMode_) UpdateLifeHud();
}

void StageManager::GameModeAwake() {
  if (!stage) {
    LoadSceneManager::LoadScene("TitleScreen");
    return;
  }
  stageSet = true;
  if (CubePaintMaterial) CubePaintMaterial->SetColor(COLOR, stage->PaintColor);
  std::string error;
  finishedModelTemplate_ = stage->FinishedModel.empty()
                               ? ShapeModel(*stage)
                               : LoadFinishedModel(stage->FinishedModel,
                                                   glm::ivec3(stage->StageSize.x, stage->StageSize.y, stage->StageSize.z), &error);
  if (!finishedModelTemplate_ && !stage->FinishedModel.empty())
    Engine::Log::Error("Finished model of stage " + State->Stage + ": " + error);
  CreateStageBlocks();
  AssignStageBlocks();
  RestoreProgress();
  if (EditModeToolBar) EditModeToolBar->SetActive(false);
}

void StageManager::EditMoteAwake() {
  Engine::Log::Info("EDIT MODE AWAKE");
  stage = EmptyStageDescription;  // a copy: the template stays as it is
  stage->StageSize = V3(MAX_STAGE_SIZE, MAX_STAGE_SIZE, MAX_STAGE_SIZE);
  stage->BelongsToObject.clear();
  stage->Xhints.clear();
  stage->Yhints.clear();
  stage->Zhints.clear();

  // What the grid starts from: the work kept while the author played it, else the chosen
  // stage placed at the grid's corner, else the one cell of a fresh grid.
  std::optional<StageDescription> source;
  if (State->Editor) {
    source = State->Editor->grid;
    editorName_ = State->Editor->name;
    unsaved_ = State->Editor->unsaved;
    State->Editor.reset();
  } else if (!State->Stage.empty()) {
    std::string error;
    source = FindStageAsset(State->World, State->Stage, &error);
    if (!source) Engine::Log::Warning("Editing a new stage: " + error);
    else if (State->World == USER_WORLD) editorName_ = State->Stage;
  }
  State->PlayStage.reset();
  auto inside = [](V3 c) {
    return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < MAX_STAGE_SIZE && c.y < MAX_STAGE_SIZE && c.z < MAX_STAGE_SIZE;
  };
  if (source) {
    stage->PaintColor = source->PaintColor;
    for (const V3& c : source->BelongsToObject)
      if (inside(c) && BelongsMap.insert(c.toVector3Int()).second) stage->BelongsToObject.push_back(c);
  }
  if (stage->BelongsToObject.empty()) {
    stage->BelongsToObject.emplace_back(EDIT_OBJECT_CELL, EDIT_OBJECT_CELL, EDIT_OBJECT_CELL);
    BelongsMap.insert(glm::ivec3(EDIT_OBJECT_CELL));
  }
  CreateStageBlocks();
  AssignStageBlocks();
  if (source) {
    // Hinted rows are computed again from the cells: the editor's numbers are always its own.
    auto row = [](int v) { return v >= 0 && v < MAX_STAGE_SIZE; };
    for (const V3& e : source->Xhints)
      if (row(e.x) && row(e.y)) SetHintOnAxis(0, {0, e.x, e.y}, true);
    for (const V3& e : source->Yhints)
      if (row(e.x) && row(e.y)) SetHintOnAxis(1, {e.x, 0, e.y}, true);
    for (const V3& e : source->Zhints)
      if (row(e.x) && row(e.y)) SetHintOnAxis(2, {e.x, e.y, 0}, true);
  }
  FrameEditorShape();
  SetObjectActive(HealthBar, false);
  if (EditModeToolBar) EditModeToolBar->SetActive(true);
}

void StageManager::FrameEditorShape() {
  // The author works on the shape, not on the empty grid around it: the grid turns about the
  // shape's centre, and the view starts close enough to read its faces.
  glm::ivec3 low(MAX_STAGE_SIZE), high(0);
  for (const glm::ivec3& c : BelongsMap) {
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  const glm::vec3 centre = glm::vec3(low + high) * 0.5f - glm::vec3(size_ - 1) * 0.5f;
  transform().SetLocalPosition(-centre);
  ObjectBounds.center = -centre;
  // A cube, so that the zoom does not change as the author turns the grid.
  const glm::ivec3 extent = high - low;
  const float side = static_cast<float>(std::max({extent.x, extent.y, extent.z}) + 1 + 2 * EDIT_VIEW_ROOM);
  editorView_ = Bounds{glm::vec3(0.0f), glm::vec3(side)};
  // The handles slide along the faces of this view, not of the 20-cell grid far outside it:
  // they peel the shape, where the author works.
  ObjectBounds = editorView_;
  if (!gameInput) return;
  const float h = side * 0.5f;
  if (gameInput->HandlerX) gameInput->HandlerX->transform().SetLocalPosition({h + 1.0f, 0.0f, h + 0.5f});
  if (gameInput->HandlerZ) gameInput->HandlerZ->transform().SetLocalPosition({-h - 0.5f, 0.0f, -h - 1.0f});
  if (gameInput->HandlerY) {
    gameInput->HandlerY->transform().SetLocalPosition({-h - 0.5f, h + 1.0f, h + 0.5f});
    gameInput->HandlerY->SetActive(true);
  }
}

Bounds StageManager::FramedBox() const {
  if (editMode_) return editorView_;
  return Bounds{glm::vec3(0.0f), glm::vec3(size_)};
}

Bounds StageManager::ShownBox() const {
  if (editMode_ || matrix.empty()) return FramedBox();
  glm::ivec3 lo(size_), hi(-1);
  for (int x = 0; x < size_.x; ++x)
    for (int y = 0; y < size_.y; ++y)
      for (int z = 0; z < size_.z; ++z)
        if (const PicBox* b = matrix[Index(x, y, z)]; b && !b->IsBroken && b->gameObject().activeSelf()) {
          lo = glm::min(lo, glm::ivec3(x, y, z));
          hi = glm::max(hi, glm::ivec3(x, y, z));
        }
  if (hi.x < 0) return FramedBox();
  const glm::vec3 half = (glm::vec3(size_) - 1.0f) * 0.5f;
  return Bounds{(glm::vec3(lo) + glm::vec3(hi)) * 0.5f - half, glm::vec3(hi - lo + 1)};
}

void StageManager::CreateStageBlocks() {
  const V3 s = stage->StageSize;
  size_ = {s.x, s.y, s.z};
  const int m = std::max({s.x, s.y, s.z});
  const glm::vec3 o{(s.x - 1) * 0.5f, (s.y - 1) * 0.5f, (s.z - 1) * 0.5f};
  boxCount = s.x * s.y * s.z;
  ObjectBounds = Bounds{glm::vec3(0.0f), glm::vec3(s.x, s.y, s.z)};
  ObjectScale = glm::vec3(1.0f / static_cast<float>(m));
  matrix.assign(static_cast<std::size_t>(boxCount), nullptr);

  Engine::World& w = world();
  const Engine::Color disabled = State->DisabledHintColor;
  // Editor cells start hidden. Made hidden from the start (switched off while the copy is
  // still being built), they are never woken, enabled and disabled again, and their colliders
  // never join the ray cast: that is most of the cost of 8000 blocks.
  Engine::Template hidden{BoxPrefab->name, [prefab = BoxPrefab](Engine::GameObject& root) {
                            if (prefab->build) prefab->build(root);
                            root.SetActive(false);
                          }};
  const Engine::Template& prefab = editMode_ ? hidden : *BoxPrefab;

  // The hint of each row goes to every block of the row, X, Y and Z in turn, as the block is
  // made: the same calls as three passes over the grid (a stage holds at most one entry per
  // row), while the block is still in the cache. Entries whose row lies outside the grid are
  // skipped (a negative one as well: it names no row of this stage).
  const std::size_t rows = static_cast<std::size_t>(MAX_STAGE_SIZE) * MAX_STAGE_SIZE;
  std::vector<int> rowX(rows, NO_ROW), rowY(rows, NO_ROW), rowZ(rows, NO_ROW);
  auto gather = [](const std::vector<V3>& list, int limitA, int limitB, std::vector<int>& into) {
    for (const V3& e : list)
      if (e.x >= 0 && e.y >= 0 && e.x < limitA && e.y < limitB)
        into[static_cast<std::size_t>(e.x) * MAX_STAGE_SIZE + e.y] = e.z;
  };
  gather(stage->Xhints, s.y, s.z, rowX);
  gather(stage->Yhints, s.x, s.z, rowY);
  gather(stage->Zhints, s.x, s.y, rowZ);

  for (int x = 0; x < s.x; ++x) {
    for (int y = 0; y < s.y; ++y) {
      for (int z = 0; z < s.z; ++z) {
        // Local placement under the stage node: the node is unturned and unscaled at set-up,
        // so this is the world position the grid asks for.
        Engine::GameObject& object = w.Instantiate(prefab, &gameObject(), glm::vec3(x, y, z) - o);
        object.name = BlockName(x, y, z);
        PicBox* box = object.GetComponent<PicBox>();
        matrix[Index(x, y, z)] = box;
        box->DisabledHintColor = disabled;
        if (editMode_) box->IsBroken = true;  // an editor cell outside the object is empty
        box->Position = {x, y, z};
        box->BoxCount = size_;
        box->Listener = this;
        if (const int v = rowX[static_cast<std::size_t>(y) * MAX_STAGE_SIZE + z]; v != NO_ROW) box->SetHintX(true, v);
        if (const int v = rowY[static_cast<std::size_t>(x) * MAX_STAGE_SIZE + z]; v != NO_ROW) box->SetHintY(true, v);
        if (const int v = rowZ[static_cast<std::size_t>(x) * MAX_STAGE_SIZE + y]; v != NO_ROW) box->SetHintZ(true, v);
      }
    }
  }

  if (gameInput) {
    if (gameInput->HandlerX) {
      auto& t = gameInput->HandlerX->transform();
      t.SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
      t.SetLocalPosition(glm::vec3((s.x + 2) * 0.5f, 0.0f, (s.z + 1) * 0.5f));
    }
    if (gameInput->HandlerZ)
      gameInput->HandlerZ->transform().SetLocalPosition(glm::vec3(-(s.x + 1) * 0.5f, 0.0f, -(s.z + 2) * 0.5f));
    // The top handle runs along y, one unit above the top and half a unit beyond the -x and
    // +z faces; a stage one layer high has nothing to peel.
    if (gameInput->HandlerY) {
      auto& t = gameInput->HandlerY->transform();
      t.SetLocalEulerAngles(glm::vec3(-90.0f, 0.0f, 0.0f));
      t.SetLocalPosition(glm::vec3(-(s.x + 1) * 0.5f, (s.y + 2) * 0.5f, (s.z + 1) * 0.5f));
      gameInput->HandlerY->SetActive(s.y > 1);
    }
  }
}

void StageManager::AssignStageBlocks() {
  const glm::ivec3 s = size_;
  for (const V3& c : stage->BelongsToObject) {
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= s.x || c.y >= s.y || c.z >= s.z)
      throw std::out_of_range("Index: (" + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                              std::to_string(c.z) + ")");
    --boxCount;
    PicBox* b = matrix[Index(c.x, c.y, c.z)];
    if (editMode_) {
      b->gameObject().SetActive(true);
      UpdateHints(*b);
      b->IsBroken = false;
    }
    b->BelongsToObject = true;
  }

  CurrentHideState = s;
}

}  // namespace Game::Scripts
