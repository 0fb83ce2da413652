#include "host/terminal/row_moves.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace host {
namespace {

// Candidate distances are those some changed row suggests by matching a
// shown row exactly; the best few by vote are then scored cell by cell.
constexpr int kCandidateDistances = 4;

// What painting a row costs beyond its cells, in cells: every run of changed
// cells needs a cursor movement first (some five bytes). Changed cells at
// most kRunGap apart are one run, as the renderer writes over short gaps.
// Without this, rows that differ in a digit here and there (numbered lines)
// look cheaper to patch than to scroll, and patching them costs more bytes.
constexpr int kRunCost = 5;
constexpr int kRunGap = 4;

class Frames {
 public:
  Frames(std::span<const uint32_t> shown, std::span<const uint32_t> target, int rows, int columns,
         int left, int width)
      : shown_(shown),
        target_(target),
        rows_(rows),
        columns_(columns),
        left_(left),
        width_(width) {}

  int Rows() const { return rows_; }

  // What turning shown row `shownRow` into target row `targetRow` costs:
  // the cells that differ and kRunCost for each run of them.
  int Differences(int targetRow, int shownRow) const {
    const uint32_t* want = &target_[static_cast<size_t>(targetRow) * columns_ + left_];
    const uint32_t* have = &shown_[static_cast<size_t>(shownRow) * columns_ + left_];
    int cost = 0;
    int lastChanged = -kRunGap - 1;
    for (int column = 0; column < width_; ++column) {
      if (want[column] == have[column]) continue;
      cost += column - lastChanged > kRunGap ? 1 + kRunCost : 1;
      lastChanged = column;
    }
    return cost;
  }
  // Painting a whole row anew.
  int RepaintCost() const { return width_ + kRunCost; }

  uint64_t TargetHash(int row) const { return Hash(target_, row); }
  uint64_t ShownHash(int row) const { return Hash(shown_, row); }

 private:
  uint64_t Hash(std::span<const uint32_t> grid, int row) const {
    uint64_t hash = 14695981039346656037ull;
    for (int column = left_; column < left_ + width_; ++column) {
      hash = (hash ^ grid[static_cast<size_t>(row) * columns_ + column]) * 1099511628211ull;
    }
    return hash;
  }

  std::span<const uint32_t> shown_;
  std::span<const uint32_t> target_;
  int rows_;
  int columns_;  // the stride
  int left_;     // the columns compared: left_ .. left_ + width_ - 1
  int width_;
};

struct Scored {
  RowMove move;
  int saving = 0;
};

// The best upward move by `distance` rows, scored on rows seen through
// `Row` (the identity, or a flip that turns downward moves into upward ones).
// `staying[i]` is what row i costs to paint without a move. A region that
// reaches the last row (seen first when flipped) saves `lastRowBonus` more.
template <typename RowMap>
Scored BestUpwardMove(const Frames& frames, const std::vector<int>& staying, int distance,
                      RowMap Row, bool flipped, int lastRowBonus) {
  const int rows = frames.Rows();
  std::vector<int> exposedCost(rows + 1, 0);  // prefix sums of repainting a whole row
  for (int row = 0; row < rows; ++row) {
    exposedCost[row + 1] = exposedCost[row] + frames.RepaintCost() - staying[Row(row)];
  }
  Scored best;
  int runGain = 0;
  int runStart = 0;
  for (int end = 0; end + distance < rows; ++end) {
    const int gain = staying[Row(end)] - frames.Differences(Row(end), Row(end + distance));
    if (runGain <= 0) {
      runGain = gain;
      runStart = end;
    } else {
      runGain += gain;
    }
    const bool lastRow = flipped ? runStart == 0 : end + distance == rows - 1;
    const int saving = runGain - (exposedCost[end + distance + 1] - exposedCost[end + 1]) +
                       (lastRow ? lastRowBonus : 0);
    if (saving > best.saving) best = {{runStart, end + distance, distance}, saving};
  }
  return best;
}

std::vector<int> CandidateDistances(const Frames& frames, const std::vector<int>& staying) {
  const int rows = frames.Rows();
  std::vector<uint64_t> shownHashes(rows);
  for (int row = 0; row < rows; ++row) shownHashes[row] = frames.ShownHash(row);
  std::vector<std::pair<int, int>> votes;  // (votes, distance)
  for (int distance = 1 - rows; distance < rows; ++distance) votes.emplace_back(0, distance);
  for (int row = 0; row < rows; ++row) {
    if (staying[row] == 0) continue;
    const uint64_t hash = frames.TargetHash(row);
    for (int from = 0; from < rows; ++from) {
      if (from != row && shownHashes[from] == hash) ++votes[from - row + rows - 1].first;
    }
  }
  std::stable_sort(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<int> distances;
  for (const auto& [count, distance] : votes) {
    if (count == 0 || static_cast<int>(distances.size()) == kCandidateDistances) break;
    distances.push_back(distance);
  }
  return distances;
}

}  // namespace

std::optional<RowMove> FindRowMove(std::span<const uint32_t> shown,
                                   std::span<const uint32_t> target, int rows, int columns,
                                   int moveCost, ColumnSpan span, int lastRowBonus) {
  const int right = span.right < 0 ? columns - 1 : span.right;
  if (span.left > right) return std::nullopt;
  const Frames frames(shown, target, rows, columns, span.left, right + 1 - span.left);
  std::vector<int> staying(rows);
  int changedRows = 0;
  for (int row = 0; row < rows; ++row) {
    staying[row] = frames.Differences(row, row);
    changedRows += staying[row] > 0;
  }
  // A move changes at least two rows: the one it fills and the one it exposes.
  if (changedRows < 2) return std::nullopt;

  Scored best;
  best.saving = moveCost;
  for (int distance : CandidateDistances(frames, staying)) {
    Scored scored;
    if (distance > 0) {
      scored = BestUpwardMove(
          frames, staying, distance, [](int row) { return row; }, false, lastRowBonus);
    } else {
      scored =
          BestUpwardMove(frames, staying, -distance, [rows](int row) { return rows - 1 - row; },
                         true, lastRowBonus);
      scored.move = {rows - 1 - scored.move.bottom, rows - 1 - scored.move.top, distance};
    }
    if (scored.saving > best.saving) best = scored;
  }
  if (best.move.distance == 0) return std::nullopt;
  best.move.left = span.left;
  best.move.right = right;
  best.move.saving = best.saving;
  return best.move;
}

void ApplyRowMove(const RowMove& move, std::span<uint32_t> grid, int columns,
                  uint32_t exposed) {
  const int right = move.right < 0 ? columns - 1 : move.right;
  const auto cellsOf = [&](int row) {
    return grid.subspan(static_cast<size_t>(row) * columns + move.left,
                        static_cast<size_t>(right + 1 - move.left));
  };
  const int distance = std::abs(move.distance);
  const int height = move.bottom + 1 - move.top;
  for (int step = 0; step < height - distance; ++step) {
    // Upward moves copy from the top down, downward ones from the bottom up.
    const int to = move.distance > 0 ? move.top + step : move.bottom - step;
    const int from = move.distance > 0 ? to + distance : to - distance;
    std::ranges::copy(cellsOf(from), cellsOf(to).begin());
  }
  const int exposedTop = move.distance > 0 ? move.bottom + 1 - distance : move.top;
  for (int row = exposedTop; row < exposedTop + distance; ++row) {
    std::ranges::fill(cellsOf(row), exposed);
  }
}

}  // namespace host
