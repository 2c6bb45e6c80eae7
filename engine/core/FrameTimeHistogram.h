#pragma once

#include <array>
#include <cstdint>

namespace Tavoro {

// Frame times of a run of any length in fixed memory: a list of every frame grew by megabytes over
// a long session and showed up as memory that never levels off. Quantiles are exact to 10 µs up to
// 100 ms and to 1 ms up to 10 s; the worst frame is kept exactly.
class FrameTimeHistogram {
 public:
  void Add(double ms);
  uint64_t Count() const { return count_; }
  double Worst() const { return worst_; }
  // The time under which the fraction `q` (0..1) of frames fall, as the sorted list's
  // element at index q * count would give, rounded up to the bucket's edge.
  double Quantile(double q) const;

 private:
  static constexpr int kFine = 10000;   // 10 µs buckets below 100 ms
  static constexpr int kCoarse = 9900;  // 1 ms buckets from 100 ms to 10 s; longer frames share the last
  std::array<uint32_t, kFine + kCoarse> buckets_{};
  uint64_t count_ = 0;
  double worst_ = 0;
};

}  // namespace Tavoro
