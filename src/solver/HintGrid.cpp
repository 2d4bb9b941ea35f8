/*
 * Converts between cell numbers, row numbers and row names for a box of cells, and carries hints
 * between that numbering and a stage's three hint lists. The constructor derives its lookup tables
 * from the size alone; afterwards only the hints change. Hints enter from the stage's lists or are
 * computed from object flags, and leave through the same row numbering.
 */
#include "solver/HintGrid.h"

#include <algorithm>
#include <cassert>

namespace Game::Solver {

HintGrid::HintGrid(V3 size) : size_(size) {
  assert(size.x >= 1 && size.y >= 1 && size.z >= 1);
  assert(size.x <= Game::Scripts::MAX_STAGE_SIZE && size.y <= Game::Scripts::MAX_STAGE_SIZE &&
         size.z <= Game::Scripts::MAX_STAGE_SIZE);
  length_ = {size.x, size.y, size.z};
  stride_ = {1, size.x, size.x * size.y};
  // A 4 x 3 x 2 box has 6 rows along X, 8 along Y and 12 along Z, so the offsets are 0, 6, 14 and
  // 26.
  rowOffset_[0] = 0;
  rowOffset_[1] = size.y * size.z;
  rowOffset_[2] = rowOffset_[1] + size.x * size.z;
  rowOffset_[3] = rowOffset_[2] + size.x * size.y;
  rowBase_.resize(rowOffset_[3]);
  hints_.assign(rowOffset_[3], NO_HINT);
  // NameOf reads the size and the offsets, so both must be set before this loop. Each base is the
  // row's cell at coordinate 0, from which RowCell steps by the stride.
  for (int row = 0; row < rowOffset_[3]; ++row) {
    const RowName name = NameOf(row);
    switch (name.axis) {
      case Axis::X: rowBase_[row] = CellIndex(0, name.a, name.b); break;
      case Axis::Y: rowBase_[row] = CellIndex(name.a, 0, name.b); break;
      case Axis::Z: rowBase_[row] = CellIndex(name.a, name.b, 0); break;
    }
  }
  rowsThrough_.resize(cellCount());
  for (int cell = 0; cell < cellCount(); ++cell) {
    const V3 c = CellAt(cell);
    rowsThrough_[cell] = {RowIndex({Axis::X, c.y, c.z}), RowIndex({Axis::Y, c.x, c.z}),
                          RowIndex({Axis::Z, c.x, c.y})};
  }
}

V3 HintGrid::CellAt(int cell) const {
  // Inverse of CellIndex: in a 4 x 3 x 2 box, cell 17 gives (1, 1, 1), and 1 + 4 * (1 + 3 * 1) is
  // 17 again.
  return {cell % size_.x, (cell / size_.x) % size_.y, cell / (size_.x * size_.y)};
}

Axis HintGrid::AxisOf(int row) const {
  return row < rowOffset_[1] ? Axis::X : (row < rowOffset_[2] ? Axis::Y : Axis::Z);
}

RowName HintGrid::NameOf(int row) const {
  const Axis axis = AxisOf(row);
  const int index = row - rowOffset_[static_cast<int>(axis)];
  // The first coordinate of the name varies fastest.
  const int first = axis == Axis::X ? size_.y : size_.x;
  // In a 4 x 3 x 2 box, row 11 is index 5 among the Y rows, which gives x = 1, z = 1.
  return {axis, index % first, index / first};
}

int HintGrid::RowIndex(RowName name) const {
  // Must use the same fastest side as NameOf, or the two stop being inverses. Nothing is
  // range-checked here.
  const int first = name.axis == Axis::X ? size_.y : size_.x;
  return rowOffset_[static_cast<int>(name.axis)] + name.a + first * name.b;
}

int HintGrid::ShownHintCount() const {
  return static_cast<int>(std::count_if(hints_.begin(), hints_.end(),
                                        [](int v) { return v != NO_HINT; }));
}

namespace {

// The two sides that name the rows of an axis, in hint-entry order.
std::pair<int, int> NameRange(V3 size, Axis axis) {
  switch (axis) {
    case Axis::X: return {size.y, size.z};
    case Axis::Y: return {size.x, size.z};
    case Axis::Z: return {size.x, size.y};
  }
  return {0, 0};
}

}  // namespace

HintGrid HintGrid::FromStage(const StageDescription& stage) {
  HintGrid puzzle(stage.StageSize);
  // The list order must match the Axis values, since the index is cast to an axis.
  const std::vector<V3>* lists[3] = {&stage.Xhints, &stage.Yhints, &stage.Zhints};
  for (int a = 0; a < 3; ++a) {
    const Axis axis = static_cast<Axis>(a);
    const auto [firstSide, secondSide] = NameRange(stage.StageSize, axis);
    for (const V3& entry : *lists[a]) {
      // Tested before RowIndex, because a bad name can alias a real row: with 4 cells along X,
      // Y-row (4, 0) would get the number of (0, 1).
      if (entry.x < 0 || entry.y < 0 || entry.x >= firstSide || entry.y >= secondSide) continue;
      if (entry.z < 0) continue;  // -1 is "no hint" on a block
      puzzle.SetHint(puzzle.RowIndex({axis, entry.x, entry.y}), entry.z);
    }
  }
  return puzzle;
}

HintGrid HintGrid::WithAllHints(V3 size, const std::vector<bool>& object) {
  HintGrid puzzle(size);
  for (int row = 0; row < puzzle.rowCount(); ++row)
    puzzle.SetHint(row, RowHintOf(puzzle, object, row));
  return puzzle;
}

void HintGrid::WriteHints(StageDescription& stage) const {
  std::vector<V3>* lists[3] = {&stage.Xhints, &stage.Yhints, &stage.Zhints};
  for (auto* list : lists) list->clear();
  // Row numbering has the first name coordinate fastest; entries read best sorted by it.
  for (int row = 0; row < rowCount(); ++row) {
    if (hints_[row] == NO_HINT) continue;
    const RowName name = NameOf(row);
    lists[static_cast<int>(name.axis)]->push_back({name.a, name.b, hints_[row]});
  }
  // Stability keeps the second coordinate ascending among equal first ones, as the rows were
  // pushed in that order.
  for (auto* list : lists)
    std::stable_sort(list->begin(), list->end(),
                     [](const V3& l, const V3& r) { return l.x < r.x; });
}

std::vector<bool> ObjectCells(const StageDescription& stage) {
  const V3 s = stage.StageSize;
  // A side of 0 gives an empty vector, and the range test below then skips every entry.
  std::vector<bool> object(static_cast<std::size_t>(std::max(0, s.x * s.y * s.z)), false);
  for (const V3& c : stage.BelongsToObject) {
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= s.x || c.y >= s.y || c.z >= s.z) continue;
    object[c.x + s.x * (c.y + s.y * c.z)] = true;
  }
  return object;
}

int RowHintOf(const HintGrid& puzzle, const std::vector<bool>& object, int row) {
  bool cells[Game::Scripts::MAX_STAGE_SIZE];
  const int length = puzzle.RowLength(row);
  // Copied out because std::vector<bool> packs its bits and cannot back a span of bool.
  for (int i = 0; i < length; ++i) cells[i] = object[puzzle.RowCell(row, i)];
  return RowHintValue(std::span<const bool>(cells, length));
}

}  // namespace Game::Solver
