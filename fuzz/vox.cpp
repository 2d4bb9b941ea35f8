// The .vox reader: never a read outside the bytes, and a model that is read writes out as a
// file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "model/VoxModel.h"

using namespace Game::Scripts;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VoxReadResult read = ReadVox(std::span<const std::uint8_t>(data, size), "fuzz.vox");
  Fuzz::Require(read.model.has_value() == read.error.empty(), "a model or a message");
  if (!read) return 0;
  const VoxModel& model = *read.model;
  for (const Voxel& v : model.voxels)
    Fuzz::Require(v.x < model.size.x && v.y < model.size.y && v.z < model.size.z && v.colorIndex != 0,
                  "every voxel lies inside the model and has a colour");
  const auto bytes = WriteVox(model);
  VoxReadResult again = ReadVox(bytes, "again.vox");
  Fuzz::Require(again.model.has_value(), "a model that was read is written as a file that reads");
  Fuzz::Require(again.model->size == model.size && again.model->voxels == model.voxels &&
                    again.model->palette == model.palette,
                "the written model reads back the same");
  return 0;
}
