#include "tutorial/Tutorial3Lessons.h"

#include <algorithm>
#include <array>

#include "solver/Hints.h"

namespace Game::Scripts {

namespace {

// A row along `axis` through the other two axes at a and b, in axis order (as a stage file
// names it).
struct Row {
  int axis, a, b;
};

StageDescription Stage(V3 size, const std::vector<V3>& object, const std::vector<Row>& shown) {
  StageDescription s;
  s.StageSize = size;
  s.BelongsToObject = object;
  auto inObject = [&](int x, int y, int z) {
    return std::find(object.begin(), object.end(), V3(x, y, z)) != object.end();
  };
  for (const Row& r : shown) {
    const int length = r.axis == 0 ? size.x : r.axis == 1 ? size.y : size.z;
    std::array<bool, MAX_STAGE_SIZE> cells{};
    for (int i = 0; i < length; ++i) {
      const int x = r.axis == 0 ? i : r.a;
      const int y = r.axis == 1 ? i : (r.axis == 0 ? r.a : r.b);
      const int z = r.axis == 2 ? i : r.b;
      cells[static_cast<std::size_t>(i)] = inObject(x, y, z);
    }
    const int value = Solver::RowHintValue(std::span<const bool>(cells.data(), static_cast<std::size_t>(length)));
    (r.axis == 0 ? s.Xhints : r.axis == 1 ? s.Yhints : s.Zhints).emplace_back(r.a, r.b, value);
  }
  return s;
}

// Every row of a stage along all three axes.
std::vector<Row> AllRows(V3 size) {
  std::vector<Row> rows;
  for (int y = 0; y < size.y; ++y)
    for (int z = 0; z < size.z; ++z) rows.push_back({0, y, z});
  for (int x = 0; x < size.x; ++x)
    for (int z = 0; z < size.z; ++z) rows.push_back({1, x, z});
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y) rows.push_back({2, x, y});
  return rows;
}

std::vector<Tutorial3Lesson> Make() {
  std::vector<Tutorial3Lesson> lessons;
  // What a number counts: the bottom row is full, and the columns say which two of the top
  // row stand.
  lessons.push_back({Stage({4, 2, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 1, 0}, {2, 1, 0}},
                           {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}}),
                     false, "Each number tells how many blocks of its row belong to the hidden object.",
                     "Break the blocks that do not belong!", "Break the blocks that are not part of the object",
                     "Nice! Now every row holds just as many blocks as its number."});
  // A 0 row: nothing of it belongs, and Clear 0 takes them all at once.
  lessons.push_back({Stage({4, 3, 1}, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}}, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}),
                     true, "A 0 means that no block of its row belongs to the object.",
                     "Break them all, or press Clear 0 to break every 0 row at once!",
                     "Break the rows marked 0, or press Clear 0", "Great! Clear 0 can be used once in each stage."});
  // A full row: all of it stays, and then the columns are easy.
  lessons.push_back({Stage({3, 3, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}},
                           {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}),
                     false, "When a number is as big as its row, every block of that row belongs.",
                     "Those stay. Now the other numbers tell you what to break!", "Keep the full rows, break the rest",
                     "Perfect!"});
  // A circle: two groups. Two blocks in two groups in a row of three leave the middle free.
  lessons.push_back({Stage({3, 3, 1}, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {2, 2, 0}},
                           {{0, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}),
                     false, "A circle around a number means its blocks come in two groups, with a gap between.",
                     "Find the gaps and break them!", "Break the gaps between the groups", "Yay! You found every gap!"});
  // A square: three groups or more. Three in three groups in a row of five fit one way.
  lessons.push_back({Stage({5, 2, 1}, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}},
                           {{0, 0, 0}, {0, 1, 0}}),
                     false, "A square around a number means three groups or more.",
                     "Three blocks in three groups in a row of five: only one way fits. Can you see it?",
                     "Break the gaps of the squared row", "That's it!"});
  // A whole little puzzle: a boat with a mast, every row hinted.
  const V3 boat{4, 3, 3};
  lessons.push_back({Stage(boat,
                           {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {1, 0, 0}, {2, 0, 0}, {1, 0, 2}, {2, 0, 2},
                            {0, 1, 1}, {3, 1, 1}, {0, 2, 1}},
                           AllRows(boat)),
                     true, "Now a whole little puzzle! Turn it around and use every number.",
                     "When a row is done, its numbers turn grey.",
                     "Solve it: break every block that does not belong",
                     "You solved a whole puzzle all by yourself!"});
  return lessons;
}

}  // namespace

const std::vector<Tutorial3Lesson>& Tutorial3Lessons() {
  static const std::vector<Tutorial3Lesson> lessons = Make();
  return lessons;
}

}  // namespace Game::Scripts
