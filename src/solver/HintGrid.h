// The solver's view of a stage, its hint grid: its size and, per row of each axis, the shown hint
// or NO_HINT.
// Cells are numbered x + sx * (y + sy * z); rows of the three axes share one numbering so the
// propagation can queue them alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/StageDescription.h"
#include "model/V3.h"
#include "solver/Hints.h"

namespace Game::Solver {

using Game::Scripts::StageDescription;
using Game::Scripts::V3;

enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

// A row as the hint lists name it: along X by (y, z), along Y by (x, z), along Z by (x, y).
struct RowName {
  Axis axis = Axis::X;
  int a = 0;
  int b = 0;
};

class HintGrid {
 public:
  HintGrid() = default;
  // A puzzle of the given size (each side 1..MAX_STAGE_SIZE) with no hint shown.
  explicit HintGrid(V3 size);

  // The shown hints of a stage. Entries naming a row outside the grid are skipped, as the game
  // skips them; of two entries for one row the later wins, as it would on the blocks.
  static HintGrid FromStage(const StageDescription& stage);
  // Every row's hint computed from the object cells (see ObjectCells).
  static HintGrid WithAllHints(V3 size, const std::vector<bool>& object);

  V3 size() const { return size_; }
  int cellCount() const { return size_.x * size_.y * size_.z; }
  int CellIndex(int x, int y, int z) const { return x + size_.x * (y + size_.y * z); }
  V3 CellAt(int cell) const;

  int rowCount() const { return rowOffset_[3]; }
  int RowIndex(RowName name) const;
  RowName NameOf(int row) const;
  Axis AxisOf(int row) const;
  int RowLength(int row) const { return length_[static_cast<int>(AxisOf(row))]; }
  // The i-th cell of a row, in increasing coordinate along its axis.
  int RowCell(int row, int i) const {
    return rowBase_[row] + i * stride_[static_cast<int>(AxisOf(row))];
  }
  // The rows along X, Y and Z through a cell.
  const std::array<int, 3>& RowsThrough(int cell) const { return rowsThrough_[cell]; }

  int Hint(int row) const { return hints_[row]; }
  void SetHint(int row, int value) { hints_[row] = value; }
  int ShownHintCount() const;

  // Writes the shown hints into the stage's three lists, ordered by row name; the rest of the
  // stage is untouched.
  void WriteHints(StageDescription& stage) const;

 private:
  V3 size_;
  std::array<int, 4> rowOffset_{};  // first row of each axis; [3] = total
  std::array<int, 3> length_{};
  std::array<int, 3> stride_{};
  std::vector<int> rowBase_;
  std::vector<int> hints_;
  std::vector<std::array<int, 3>> rowsThrough_;
};

// The object cells of a stage as flags by cell index; cells outside the grid are ignored.
std::vector<bool> ObjectCells(const StageDescription& stage);

// The object's value of a row's hint.
int RowHintOf(const HintGrid& puzzle, const std::vector<bool>& object, int row);

}  // namespace Game::Solver
