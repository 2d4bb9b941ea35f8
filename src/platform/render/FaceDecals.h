// The labels on the six faces of one block in one component: on each face a number and an
// outline around it (a ring or a rounded square), each shown or not, in one colour, drawn as
// FaceLabels' style says. One compact value per face keeps a 20 x 20 x 20 grid cheap to
// update and to draw in one batch.
#pragma once

#include <array>
#include <cstdint>

#include "platform/render/Color.h"
#include "platform/core/Component.h"

namespace Engine {

struct FaceDecal {
  std::int16_t number = 0;     // the number shown, 0..99
  std::uint8_t marker = 0;     // its outline: 0 none, 1 a ring, 2 a rounded square
  bool numberVisible = false;
  bool markerVisible = false;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // of number and outline

  friend bool operator==(const FaceDecal&, const FaceDecal&) = default;
};

class FaceDecals final : public Component {
 public:
  static constexpr int FACE_COUNT = 6;
  // Faces by axis (0 x, 1 y, 2 z) and side (0 the negative face, 1 the positive one).
  static constexpr int Face(int axis, int side) { return axis * 2 + side; }

  const std::array<FaceDecal, FACE_COUNT>& faces() const { return faces_; }
  const FaceDecal& face(int index) const { return faces_[static_cast<std::size_t>(index)]; }
  // Changes go through here so that the version moves.
  FaceDecal& Edit(int index) {
    ++version_;
    return faces_[static_cast<std::size_t>(index)];
  }
  void Set(int index, const FaceDecal& decal) { Edit(index) = decal; }

  // Bumped on every Edit, so that a renderer re-uploads only blocks that changed.
  std::uint32_t version() const { return version_; }

 private:
  std::array<FaceDecal, FACE_COUNT> faces_{};
  std::uint32_t version_ = 0;
};

}  // namespace Engine
