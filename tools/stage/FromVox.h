// from-vox: a stage made from a MagicaVoxel model, every row's hint shown, ready for `hints`.
#pragma once

#include <optional>
#include <string>

#include "model/StageDescription.h"
#include "model/VoxModel.h"

namespace Game::StageTool {

// The stage whose object cells are the model's voxels (in grid axes), painted in the model's
// most used colour, with `finishedModel` as its model and every row's hint shown. Nothing
// with *error set when the model cannot be a stage (too large, empty, or filling its box).
std::optional<Game::Scripts::StageDescription> StageFromVox(const Game::Scripts::VoxModel& model,
                                                            const std::string& finishedModel,
                                                            std::string* error);

}  // namespace Game::StageTool
