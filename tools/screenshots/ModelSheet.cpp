// hintcube-model-sheet: draws the finished models of the shipped stages side by side, each at
// the angle the won stage presents it and with its name under it, and saves the window as a
// PNG. A tile is a scaled copy of the game's window, so a model that reads in its tile reads
// on the won screen of that window shape.
//   hintcube-model-sheet --out FILE [--assets DIR] [--tile WxH] [--columns N] [--world N]
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/scenes/Theme.h"
#include "model/StageAssets.h"
#include "model/VoxModel.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/VoxelMesh.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"

namespace {

using namespace Game::Scripts;
namespace Theme = Game::App::Theme;

// The won stage turns its object to these angles before the model replaces it.
constexpr glm::vec3 PRESENTATION_ANGLES{-22.0f, 44.0f, -20.0f};
// World units and screen pixels are the same size here, because the scene's camera and canvases
// are both set up for one unit per pixel. This height serves both the placing of models and the
// layout of text, so that mapping has to hold for the two to agree.
constexpr float LABEL_HEIGHT = 34.0f;
constexpr float FILL = 0.86f;  // of the tile the model may take, as the won view leaves a rim
constexpr float CAMERA_DISTANCE = 4000.0f;

// One tile's worth of data. `number` is the stage's place in its world's list, counted from 1, and
// `name` is the asset name; the caption joins both. `AddTile` reads the size from `stage` and the
// voxels and palette from `model`.
struct Entry {
  int world = 0;
  int number = 0;
  std::string name;
  StageDescription stage;
  VoxModel model;
};

// Tile sizes are in pixels. `columns` is an upper limit, since `main` lowers it when there are
// fewer models. The parser refuses a `--world` below 1, so the 0 default can only mean that no
// world was chosen.
struct Options {
  std::string assets;
  std::string out;
  int tileWidth = 320, tileHeight = 180;
  int columns = 5;
  int world = 0;  // 0: every world
};

// Each number has to use up its whole side of the 'x'. For "320x180" the 'x' is at index 3, so the
// first read must stop at 3 and the second at 7; "320x180px" and "x180" both fail. The outputs may
// already be changed when this returns false, so callers must not go on with them.
bool ParseSize(const std::string& text, int* w, int* h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  auto a = std::from_chars(begin, begin + x, *w);
  auto b = std::from_chars(begin + x + 1, begin + text.size(), *h);
  return a.ec == std::errc{} && b.ec == std::errc{} && a.ptr == begin + x && b.ptr == begin + text.size() && *w > 0 &&
         *h > 0;
}

// Returns the exit code so that `main` can write `return Usage(...)`. Code 2 marks a wrong command
// line; 1 is kept for failures while loading, opening the window or saving.
int Usage(const std::string& message) {
  std::cerr << "hintcube-model-sheet: " << message << "\n"
            << "usage: hintcube-model-sheet --out FILE [--assets DIR] [--tile WxH] [--columns N] [--world N]\n";
  return 2;
}

// Every shipped stage of the play order with its model, or an error naming the first that fails.
bool LoadEntries(int onlyWorld, std::vector<Entry>* entries, std::string* error) {
  for (int world : ListWorlds()) {
    if (onlyWorld != 0 && world != onlyWorld) continue;
    // Restarts for every world and goes up before the stage is loaded, so the first stage is N-1.
    // One bad stage ends the whole load, so the sheet's numbers have no gaps.
    int number = 0;
    for (const std::string& name : ListStageAssets(world)) {
      ++number;
      std::string problem;
      auto stage = FindStageAsset(world, name, &problem);
      if (!stage) {
        *error = problem;
        return false;
      }
      auto bytes = Engine::Resources::ReadBytes(stage->FinishedModel, &problem);
      if (!bytes) {
        *error = "World_" + std::to_string(world) + "/" + name + ": " + problem;
        return false;
      }
      auto model = ReadVox(*bytes, stage->FinishedModel);
      if (!model) {
        *error = model.error;
        return false;
      }
      // The braces fill `Entry` by position, so the order here must follow its fields. Stage and
      // model are moved, and neither local may be used after this line.
      entries->push_back({world, number, name, std::move(*stage), std::move(*model.model)});
    }
  }
  // A `--world` that matches nothing also ends here. Returning false for an empty list matters to
  // `main`, which divides by a column count capped at the number of entries.
  if (entries->empty()) *error = "no stages found";
  return !entries->empty();
}

// One tile: the model turned to the presentation angles, scaled and moved so that its turned
// bounds fill the tile above the label.
void AddTile(Engine::World& world, Engine::GameObject& canvas, const Entry& e, glm::vec2 centre, glm::vec2 tile) {
  Engine::GameObject& object = world.CreateObject(e.name);
  auto& mesh = object.AddComponent<Engine::VoxelMesh>();
  const V3 size = e.stage.StageSize;
  mesh.size = glm::ivec3(size.x, size.y, size.z);
  // The bounds start inside out, so the first voxel replaces both ends whatever its position.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Voxel& v : e.model.voxels) {
    const V3 cell = VoxToGrid(V3(v.x, v.y, v.z));
    const Engine::Voxel voxel{static_cast<std::uint8_t>(cell.x), static_cast<std::uint8_t>(cell.y),
                              static_cast<std::uint8_t>(cell.z), v.colorIndex};
    mesh.voxels.push_back(voxel);
    const glm::vec3 at = mesh.LocalCenterOf(voxel);
    // A voxel is a unit cube around its centre, so the bounds reach half a unit past it. Without
    // this the outer half of the border voxels would be left out of the fit.
    lo = glm::min(lo, at - 0.5f);
    hi = glm::max(hi, at + 0.5f);
  }
  // Index 0 stands for an empty cell in the vox format, so colours start at 1. The counter is an
  // int because an 8-bit one would wrap at 255 and never end the loop.
  for (int i = 1; i < 256; ++i) {
    const VoxColor c = e.model.ColorOf(static_cast<std::uint8_t>(i));
    mesh.palette[static_cast<std::size_t>(i)] = Engine::VoxelColor{c.r, c.g, c.b, c.a};
  }
  mesh.MarkChanged();

  Engine::Transform& t = object.transform();
  t.SetLocalEulerAngles(PRESENTATION_ANGLES);
  // Read back from the transform instead of being worked out again, so the bounds below are turned
  // by the very rotation the object has.
  const glm::quat turn = t.localRotation();
  glm::vec2 seenLo(std::numeric_limits<float>::max()), seenHi(std::numeric_limits<float>::lowest());
  // Each bit of `corner` picks the low or high end of one axis: 5 is binary 101, giving high x,
  // low y, high z. The turned box encloses every turned voxel, so the fit may leave some spare
  // room but cuts nothing off.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const glm::vec3 seen = turn * p;
    seenLo = glm::min(seenLo, glm::vec2(seen));
    seenHi = glm::max(seenHi, glm::vec2(seen));
  }
  // A 320x180 tile leaves 275.2 by 125.56: the full width and the 146 pixels above the label, each
  // times `FILL`.
  const glm::vec2 room{tile.x * FILL, (tile.y - LABEL_HEIGHT) * FILL};
  const glm::vec2 extent = glm::max(seenHi - seenLo, glm::vec2(1.0f));
  // The tighter direction decides, which keeps the proportions. A turned extent of 20 by 10 in
  // 275.2 by 125.56 gives ratios 13.76 and 12.556; the second is taken, and the width becomes
  // 251.12.
  const float scale = std::min(room.x / extent.x, room.y / extent.y);
  // The label takes the bottom strip, so the middle of what remains lies half a label height, 17
  // pixels, above the tile's centre.
  const glm::vec2 modelCentre{centre.x, centre.y + LABEL_HEIGHT * 0.5f};
  // The camera looks along +z, so world x shows to the right and y upwards.
  const glm::vec2 shift = modelCentre - scale * 0.5f * (seenLo + seenHi);
  // Scaling works about the object's origin, which need not be the middle of the turned bounds.
  // With x bounds 2 to 12 and scale 10 that middle lands at 70, so for a centre at 100 the shift
  // is 30.
  t.SetLocalScale(glm::vec3(scale));
  t.SetLocalPosition(glm::vec3(shift, 0.0f));

  const std::string caption = std::to_string(e.world) + "-" + std::to_string(e.number) + " " + e.name + "  " +
                              std::to_string(size.x) + "x" + std::to_string(size.y) + "x" + std::to_string(size.z);
  // The text box sits on the tile's bottom edge and is 8 pixels narrower than the tile, which
  // keeps 4 pixels free on each side between neighbouring captions.
  Theme::MakeLabel(world, canvas, "Name", caption, Theme::FONT_SMALL,
                   Theme::At({0.5f, 0.5f}, {centre.x, centre.y - tile.y * 0.5f + LABEL_HEIGHT * 0.5f},
                             {tile.x - 8.0f, LABEL_HEIGHT}));
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
#ifdef HINTCUBE_ASSET_DIR
  o.assets = HINTCUBE_ASSET_DIR;
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value matches no branch below and ends in the "unknown
    // or incomplete" message.
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      o.out = argv[++i];
    } else if (arg == "--assets" && hasValue) {
      o.assets = argv[++i];
    } else if (arg == "--tile" && hasValue) {
      if (!ParseSize(argv[++i], &o.tileWidth, &o.tileHeight)) return Usage("--tile takes WxH, e.g. 320x180");
    } else if (arg == "--columns" && hasValue) {
      // `atoi` gives 0 for text that does not start with a number, so the test for less than 1
      // refuses words as well as zero and negatives.
      o.columns = std::atoi(argv[++i]);
      if (o.columns < 1) return Usage("--columns takes a positive number");
    } else if (arg == "--world" && hasValue) {
      o.world = std::atoi(argv[++i]);
      if (o.world < 1) return Usage("--world takes a world number");
    } else {
      return Usage("unknown or incomplete option '" + arg + "'");
    }
  }
  if (o.out.empty()) return Usage("--out FILE is needed");
  // Must come before `LoadEntries`, which reads the models through `Resources`.
  if (!o.assets.empty()) Engine::Resources::SetRoot(o.assets);

  std::vector<Entry> entries;
  std::string error;
  if (!LoadEntries(o.world, &entries, &error)) {
    std::cerr << "hintcube-model-sheet: " << error << "\n";
    return 1;
  }
  const int columns = std::min<int>(o.columns, static_cast<int>(entries.size()));
  // Rounds up so that a partly filled last row still gets its height: 12 models in 5 columns make
  // 16 / 5 = 3 rows.
  const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  Engine::Sdl::WindowOptions window;
  window.width = columns * o.tileWidth;
  window.height = rows * o.tileHeight;
  window.title = "Hintcube models";
  auto backend = Engine::Sdl::CreateBackend(window, &error);
  if (!backend) {
    std::cerr << "hintcube-model-sheet: " << error << "\n";
    return 1;
  }

  // Built from a reference to the backend and declared after it, so it is destroyed first.
  Engine::World world(*backend);
  // The lambda captures by reference, so `entries`, `window`, `columns` and `o` must stay alive
  // and unchanged until the scene has loaded.
  world.AddScene("ModelSheet", [&](Engine::Scene& scene) {
    Engine::World& w = scene.world();
    Engine::GameObject& backdrop = Theme::MakeCanvas(w, "Backdrop", Theme::BEHIND_SCENE);
    Theme::MakeBackground(w, backdrop);
    Engine::GameObject& canvas = Theme::MakeCanvas(w, "Names");
    // One canvas unit becomes one pixel, the same measure the camera uses. With any other scaling
    // the names would drift away from their models.
    for (Engine::GameObject* c : {&backdrop, &canvas}) {
      auto* scaler = c->GetComponent<Engine::CanvasScaler>();
      scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ConstantPixelSize;
      scaler->scaleFactor = 1.0f;
    }
    Engine::GameObject& cameraObject = w.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -CAMERA_DISTANCE));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    // Half the window height, so a 540-pixel window shows world y from -270 to 270.
    camera.orthographicSize = window.height * 0.5f;
    // The models stand at z = 0, halfway between the camera and the far plane, which leaves them
    // equal depth in front and behind.
    camera.farClipPlane = 2.0f * CAMERA_DISTANCE;
    camera.backgroundColor = Engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec2 tile(o.tileWidth, o.tileHeight);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
      // Tiles run left to right, then down, measured from the window's middle. In a 1600x540
      // window with 5 columns, entry 7 has column 2 and row 1, and its centre is (0, 0).
      const glm::vec2 centre{(col + 0.5f) * tile.x - window.width * 0.5f, window.height * 0.5f - (row + 0.5f) * tile.y};
      AddTile(w, canvas, entries[i], centre, tile);
    }
  });
  world.LoadScene(0);
  for (int frame = 0; frame < 3; ++frame) world.Step();
  if (!backend->SaveScreenshot(o.out, &error)) {
    std::cerr << "hintcube-model-sheet: " << o.out << ": " << error << "\n";
    return 1;
  }
  std::printf("%s: %zu models, %dx%d\n", o.out.c_str(), entries.size(), window.width, window.height);
  return 0;
}
