// from-vox MODEL.vox --world N --name NAME: the start of a stage from a voxel model. The
// stage goes to Stages/World_N/NAME.json under the asset root unless --out names a file; an
// existing stage there is never replaced by accident (name it with --out to replace it).
#include "FromVox.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <ostream>

#include "StageCommand.h"
#include "ToolSupport.h"
#include "platform/io/Resources.h"
#include "solver/HintSelection.h"

namespace Game::StageTool {

namespace fs = std::filesystem;
using Game::Scripts::MAX_STAGE_SIZE;
using Game::Scripts::V3;

// Works on an already parsed model and touches no files. Each refusal sets `error` and returns
// nothing, before any part of the stage is built. `finishedModel` is stored as given, without a
// look at whether it exists.
std::optional<Game::Scripts::StageDescription> StageFromVox(const Game::Scripts::VoxModel& model,
                                                            const std::string& finishedModel,
                                                            std::string* error) {
  // The size and, further down, every voxel go through the same axis change. Converting only one
  // of them would put cells outside the box whenever the sides differ.
  const V3 size = Game::Scripts::VoxToGrid(model.size);
  if (size.x > MAX_STAGE_SIZE || size.y > MAX_STAGE_SIZE || size.z > MAX_STAGE_SIZE) {
    *error = "the model is " + SizeText(size) + " in grid axes (x, up, depth); a stage is at most " +
             std::to_string(MAX_STAGE_SIZE) + " on every side";
    return std::nullopt;
  }
  if (model.voxels.empty()) {
    *error = "the model has no voxels, so the stage would have no object";
    return std::nullopt;
  }
  // A 3x3x3 box with 27 voxels is refused, while 26 leave one cell to break.
  if (static_cast<int>(model.voxels.size()) == size.x * size.y * size.z) {
    *error = "the model fills its whole box, so the stage would have nothing to break";
    return std::nullopt;
  }
  Game::Scripts::StageDescription stage;
  stage.StageSize = size;
  stage.PaintColor = Game::Scripts::ToColor(model.ColorOf(model.MostUsedColorIndex()));
  // Makes the paint opaque even when the model's most used colour is translucent.
  stage.PaintColor.a = 1.0f;
  stage.FinishedModel = finishedModel;
  stage.BelongsToObject.reserve(model.voxels.size());
  for (const Game::Scripts::Voxel& v : model.voxels) {
    stage.BelongsToObject.push_back(Game::Scripts::VoxToGrid({v.x, v.y, v.z}));
  }
  // Comes after the size and the object cells are set, because hints describe the object inside
  // its box.
  Game::Solver::ShowAllHints(stage);
  return stage;
}

namespace {

// Accepts 1 to 40 characters. Dots and slashes are refused, so a name such as "../x" cannot lead
// out of the world's folder.
bool StageName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (char c : name) {
    // The cast is needed because `isalnum` is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

// The model's path as the game will look it up: relative to the asset root when it lies inside,
// else Models/FILE, where the author still has to put it.
std::string FinishedModelPath(const fs::path& model, const fs::path& root, bool* inside) {
  std::error_code ec;
  const fs::path absModel = fs::weakly_canonical(fs::absolute(model), ec);
  const fs::path absRoot = fs::weakly_canonical(fs::absolute(root), ec);
  // This compares the paths as text only, which is why both are made absolute and canonical first.
  // With root /game/assets, /game/assets/Models/a.vox gives Models/a.vox, while /tmp/a.vox gives
  // ../../tmp/a.vox and counts as outside.
  const fs::path relative = absModel.lexically_relative(absRoot);
  *inside = !relative.empty() && *relative.begin() != "..";
  // `generic_string` writes forward slashes on every platform, so the stored path does not depend
  // on where the stage was made.
  return *inside ? relative.generic_string() : "Models/" + model.filename().string();
}

// Options are checked first, then the model is read and converted, and the disk is changed only at
// the end. A refused model therefore leaves no folder or file behind.
int RunFromVox(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, {"--world", "--name", "--out", "--assets"});
  if (parsed.help) {
    PrintUsage(out, "from-vox");
    return EXIT_OK;
  }
  if (!parsed.error.empty()) return UsageError(err, "from-vox", parsed.error);
  if (parsed.plain.size() != 1) return UsageError(err, "from-vox", "give exactly one .vox model");
  const std::string* worldText = parsed.Option("--world");
  const std::string* name = parsed.Option("--name");
  if (!worldText || !name) return UsageError(err, "from-vox", "--world and --name are needed");
  int world = 0;
  const auto [end, ec] = std::from_chars(worldText->data(), worldText->data() + worldText->size(), world);
  // `from_chars` stops at the first character that is not a digit, so "3a" is caught by the end
  // test, a number too large for an int by `ec`, and "0" or "-1" by the last test.
  if (ec != std::errc() || end != worldText->data() + worldText->size() || world < 1) {
    return UsageError(err, "from-vox", "--world needs a world number from 1 up (got '" + *worldText + "')");
  }
  // The name becomes a file name and a resource path: letters, digits, '_' and '-' only.
  if (!StageName(*name)) {
    return UsageError(err, "from-vox", "--name needs a stage name of letters and digits (got '" + *name + "')");
  }
  // A target the user named is tested before the model is read; the default one is tested once its
  // path has been put together.
  if (const std::string* target = parsed.Option("--out"); target) {
    if (std::string why; !IsWritableTarget(*target, &why)) return UsageError(err, "from-vox", why);
  }
  const std::string* assetsOption = parsed.Option("--assets");
  const fs::path root = assetsOption ? fs::path(*assetsOption) : Engine::Resources::DefaultRoot();

  const std::string& modelFile = parsed.plain[0];
  const auto read = Game::Scripts::ReadVoxFile(modelFile);
  if (!read) {
    err << read.error << "\n";
    return EXIT_PROBLEM;
  }
  bool inside = false;
  const std::string finished = FinishedModelPath(modelFile, root, &inside);
  std::string error;
  const auto stage = StageFromVox(*read.model, finished, &error);
  if (!stage) {
    err << modelFile << ": " << error << "\n";
    return EXIT_PROBLEM;
  }

  const std::string* outOption = parsed.Option("--out");
  const fs::path target = outOption ? fs::path(*outOption)
                                    : root / "Stages" / ("World_" + std::to_string(world)) / (*name + ".json");
  std::error_code existsError;
  // Only the default path is protected from replacement. Naming the file with `--out` is the
  // user's consent to overwrite it.
  if (!outOption && fs::exists(target, existsError)) {
    err << target.string() << ": a stage is already there; name it with --out to replace it\n";
    return EXIT_PROBLEM;
  }
  // The default name under the asset root may be a planted link too.
  if (!outOption) {
    if (std::string why; !IsWritableTarget(target.string(), &why)) return UsageError(err, "from-vox", why);
  }
  // The result is not examined: a bare file name has an empty parent and needs no folder, and a
  // folder that could not be made shows up as a failed write on the next step.
  fs::create_directories(target.parent_path(), existsError);
  if (!WriteFileAtomically(target.string(), Game::Scripts::WriteStageFile(*stage), &error)) {
    err << error << "\n";
    return EXIT_PROBLEM;
  }
  out << target.string() << ": World_" << world << "/" << *name << ", " << SizeText(stage->StageSize) << ", "
      << stage->BelongsToObject.size() << " object cells, every hint shown; next: hintcube-stage hints "
      << target.string() << " --out " << target.string() << "\n";
  // Only a note, with exit code still OK, because the stage itself was written. `finished` is then
  // Models/FILE, the place where the copy has to go.
  if (!inside) {
    err << "note: " << modelFile << " lies outside " << root.string() << "; copy it to "
        << (root / finished).string() << " so the game finds it\n";
  }
  return EXIT_OK;
}

// Ties the name "from-vox" to `RunFromVox`, which nothing else here calls.
const RegisterStageCommand fromVox{
    {"from-vox", "MODEL.vox --world N --name NAME [--out FILE] [--assets DIR]",
     "a stage from a voxel model: its voxels are the object, every hint shown; written to "
     "Stages/World_N/NAME.json under the asset root unless --out",
     RunFromVox}};

}  // namespace

}  // namespace Game::StageTool
