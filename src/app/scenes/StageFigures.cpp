/*
 * Works out what a stage card shows and keeps it in one map for the run, keyed by the path of the
 * stage's file. FiguresOf resolves that path, stamps the file and hands back the kept entry while
 * the stamp matches. Otherwise Work reads the stage, asks the solver for the par time and gathers
 * voxels or object cells into Cells, which Picture flattens to a front view. A stage that could
 * not be read is tried again at the next call.
 */
#include "app/scenes/StageFigures.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <map>
#include <system_error>
#include <utility>

#include "model/StageAssets.h"
#include "model/UserStages.h"
#include "model/VoxModel.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "solver/ParTime.h"

namespace Game::App {
namespace {

namespace fs = std::filesystem;
using Scripts::V3;

// How a kept entry knows its file has not changed since.
struct Stamp {
  fs::file_time_type written{};
  std::uintmax_t bytes = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

struct Kept {
  Stamp stamp;
  StageFigures figures;
};

// By the stage file's path: another asset root is other stages.
std::map<fs::path, Kept>& Cache() {
  static std::map<fs::path, Kept> cache;
  return cache;
}

std::optional<fs::path> StageFile(int world, const std::string& stage) {
  std::string error;
  if (world == Scripts::USER_WORLD) {
    auto folder = Scripts::UserStageFolder(&error);
    if (!folder) return std::nullopt;
    return *folder / (stage + ".json");
  }
  auto path = Scripts::StageAssetPath(world, stage, &error);
  if (!path) return std::nullopt;
  return Engine::Resources::Resolve(*path, &error);
}

// With the error code passed in, a missing file does not throw: it gets the library's failure
// values, which differ from a real file's stamp, so a deleted stage is worked out anew.
Stamp StampOf(const fs::path& file) {
  std::error_code ec;
  Stamp stamp;
  stamp.written = fs::last_write_time(file, ec);
  stamp.bytes = fs::file_size(file, ec);
  return stamp;
}

// Colours by grid cell x + sx * (y + sy * z), alpha 0 for none: the model's voxels, or the
// object cells in the paint colour.
struct Cells {
  V3 size;
  std::vector<Engine::Color> colors;
  bool any = false;
  explicit Cells(V3 s) : size(s), colors(static_cast<std::size_t>(std::max(0, s.x * s.y * s.z)), Engine::Color{0, 0, 0, 0}) {}
  void Set(V3 c, Engine::Color color) {
    // Cells outside the grid are dropped here, as a model may be larger than its stage; At has no
    // such check and needs coordinates in range. In a 7 x 5 x 5 grid, cell (2, 1, 3) lands at 2 +
    // 7 * (1 + 5 * 3) = 114 of 175.
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= size.x || c.y >= size.y || c.z >= size.z) return;
    colors[static_cast<std::size_t>(c.x + size.x * (c.y + size.y * c.z))] = color;
    any = true;
  }
  const Engine::Color& At(int x, int y, int z) const {
    return colors[static_cast<std::size_t>(x + size.x * (y + size.y * z))];
  }
};

std::shared_ptr<const ModelPicture> Picture(V3 size, const Cells& cells) {
  if (!cells.any) return nullptr;
  auto picture = std::make_shared<ModelPicture>();
  picture->width = size.x;
  picture->height = size.y;
  picture->cells.assign(static_cast<std::size_t>(size.x * size.y), Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
  // The puzzle's camera looks along +z, so the front is the lowest z; deeper cells darken, in
  // a few steps so that a picture keeps runs of one colour.
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      for (int z = 0; z < size.z; ++z) {
        if (cells.At(x, y, z).a <= 0.0f) continue;
        const float depth = size.z > 1 ? static_cast<float>(z) / static_cast<float>(size.z - 1) : 0.0f;
        // With five layers the shades are 1, 0.88, 0.76, 0.64 and 0.52; with nine, the first two
        // layers share the full colour.
        const float shade = 1.0f - 0.12f * std::floor(depth * 4.0f);
        Engine::Color c = cells.At(x, y, z);
        c.r *= shade;
        c.g *= shade;
        c.b *= shade;
        c.a = 1.0f;
        // The grid's y grows upwards and the picture's rows downwards: of five rows, y = 4 goes to
        // row 0.
        picture->cells[static_cast<std::size_t>((size.y - 1 - y) * size.x + x)] = c;
        break;
      }
  return picture;
}

StageFigures Work(int world, const std::string& stage) {
  StageFigures figures;
  std::string error;
  auto description = Scripts::FindStageAsset(world, stage, &error);
  if (!description) {
    Engine::Log::Warning("Stage card: " + error);
    return figures;
  }
  // Set before the model is read, so a stage with an unreadable model still counts as read and is
  // kept, with its size and par but a null picture.
  figures.read = true;
  figures.size = description->StageSize;
  figures.parSeconds = Solver::ParTimeOf(*description);

  Cells cells(description->StageSize);
  if (!description->FinishedModel.empty()) {
    auto bytes = Engine::Resources::ReadBytes(description->FinishedModel, &error);
    auto model = bytes ? Scripts::ReadVox(*bytes, description->FinishedModel) : Scripts::VoxReadResult{};
    if (model.model) {
      for (const Scripts::Voxel& v : model.model->voxels) {
        const V3 cell = Scripts::VoxToGrid(V3(v.x, v.y, v.z));
        Engine::Color color = Scripts::ToColor(model.model->ColorOf(v.colorIndex));
        color.a = 1.0f;
        cells.Set(cell, color);
      }
    } else {
      Engine::Log::Warning("Stage card: " + (bytes ? model.error : error));
    }
  } else {
    Engine::Color paint = description->PaintColor;
    paint.a = 1.0f;
    for (const V3& cell : description->BelongsToObject) cells.Set(cell, paint);
  }
  figures.picture = Picture(description->StageSize, cells);
  return figures;
}

}  // namespace

const StageFigures& FiguresOf(int world, const std::string& stage) {
  static const StageFigures unread;
  auto file = StageFile(world, stage);
  if (!file) return unread;
  // Stamped before the reading: a file written to meanwhile has another stamp at the next call and
  // is read again.
  const Stamp stamp = StampOf(*file);
  Kept& kept = Cache()[*file];
  if (!kept.figures.read || !(kept.stamp == stamp)) {
    kept.figures = Work(world, stage);
    kept.stamp = stamp;
  }
  return kept.figures;
}

// References handed out by FiguresOf dangle after this; a picture held by its own shared pointer
// lives on.
void ForgetStageFigures() { Cache().clear(); }

}  // namespace Game::App
