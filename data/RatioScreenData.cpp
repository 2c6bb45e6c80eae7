/*
 * Finds an object's scale from the height-to-width shape of the screen, using a table read from
 * JSON whose entries need a positive ratio to be kept.
 */
#include "data/RatioScreenData.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace Tavoro {

namespace {
constexpr float kTolerance = 0.1f;
}  // namespace

Vec3 RatioScreenData::ScaleFor(float screenWidth, float screenHeight) const {
  // A width of zero or less skips the division and gets the neutral scale.
  if (screenWidth > 0) {
    const float shape = screenHeight / screenWidth;
    // The first match wins, so order matters when shapes lie close together. A 1080 by 1920 screen
    // has shape 1.78: an entry of 9 by 16 matches, one of 3 by 4 (1.33) does not.
    for (const auto& r : ratioScreen)
      if (r.ratio.x != 0 && std::fabs(r.ratio.y / r.ratio.x - shape) < kTolerance) return {r.scale.x, r.scale.y, 1};
  }
  return {1, 1, 1};
}

void RatioScreen::Describe(TableFields<RatioScreen>& t) {
  t.Noun("a screen shape").Field("ratio", &RatioScreen::ratio).Field("scale", &RatioScreen::scale).Check([](RatioScreen& r, const TableReflection::Place& at) {
    if (r.ratio.x > 0 && r.ratio.y > 0) return true;
    at.Warn(fmt::format("{}: {} has no usable ratio; left out", at.What(), at.Path()));
    return false;
  });
}

void RatioScreenData::Describe(TableFields<RatioScreenData>& t) { t.Field("ratioScreen", &RatioScreenData::ratioScreen); }

std::shared_ptr<RatioScreenData> RatioScreenData::Parse(std::string_view text, const std::string& what) {
  auto data = std::make_shared<RatioScreenData>();
  if (TableReflection::DecodeText(text, *data, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return data;
}

JsonFields::Json RatioScreenData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
