#include "engine/core/FrameTimeHistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Tavoro {
namespace {

// What the run's report used to compute from the whole sorted list.
double SortedQuantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

TEST(FrameTimeHistogram, QuantilesMatchTheSortedListWithinABucket) {
  struct Case {
    const char* name;
    double low, high;  // frame times drawn evenly from [low, high) ms
    double tolerance;  // the bucket width there
  };
  const Case cases[] = {
      {"fast frames", 0.05, 3.0, 0.01},
      {"around 60 Hz", 10.0, 20.0, 0.01},
      {"stalls", 100.0, 900.0, 1.0},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(c.low, c.high);
    std::vector<double> all;
    FrameTimeHistogram h;
    for (int i = 0; i < 20000; ++i) {
      all.push_back(d(rng));
      h.Add(all.back());
    }
    for (double q : {0.0, 0.5, 0.99, 1.0}) {
      const double want = SortedQuantile(all, q);
      EXPECT_GE(h.Quantile(q), want - 1e-9) << c.name << " q=" << q;
      EXPECT_LE(h.Quantile(q), want + c.tolerance) << c.name << " q=" << q;
    }
    EXPECT_EQ(h.Worst(), *std::max_element(all.begin(), all.end())) << c.name;
    EXPECT_EQ(h.Count(), all.size());
  }
}

TEST(FrameTimeHistogram, OddTimesAndAnEmptyRunAreSafe) {
  FrameTimeHistogram h;
  EXPECT_EQ(h.Quantile(0.99), 0);
  h.Add(-3);       // a clock that stepped back
  h.Add(1e9);      // far beyond the last bucket
  h.Add(0.5);
  EXPECT_EQ(h.Count(), 3u);
  EXPECT_EQ(h.Worst(), 1e9);
  EXPECT_LE(h.Quantile(0.0), 0.01);
  EXPECT_EQ(h.Quantile(1.0), 1e9) << "the slowest frame is reported exactly";
}

}  // namespace
}  // namespace Tavoro
