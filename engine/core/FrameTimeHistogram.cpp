/*
 * Sorts frame times into fixed buckets and finds quantiles by adding up counts from the shortest
 * frames until the wanted rank is passed.
 */
#include "engine/core/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace Tavoro {

void FrameTimeHistogram::Add(double ms) {
  if (!(ms >= 0)) ms = 0;  // a clock step back (or NaN) counts as an instant frame
  int index;
  if (ms < 100.0) index = std::min(kFine - 1, static_cast<int>(ms * 100.0));
  else index = kFine + std::min(kCoarse - 1, static_cast<int>(ms - 100.0));
  ++buckets_[static_cast<size_t>(index)];
  ++count_;
  worst_ = std::max(worst_, ms);
}

double FrameTimeHistogram::Quantile(double q) const {
  if (count_ == 0) return 0;
  // With 4 frames, q = 1 would give rank 4, so it is held to 3, the last.
  const auto rank = std::min(count_ - 1, static_cast<uint64_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
  uint64_t seen = 0;
  for (size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    if (seen > rank) {
      if (i + 1 == buckets_.size()) return worst_;  // the open-ended last bucket
      const double edge = i < kFine ? static_cast<double>(i + 1) / 100.0 : 100.0 + static_cast<double>(i - kFine + 1);
      // A lone 5.003 ms frame has the edge 5.01, but no quantile may exceed the worst frame.
      return std::min(edge, worst_);
    }
  }
  return worst_;
}

}  // namespace Tavoro
