#include "data/RatioScreenData.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace Tavoro {

namespace {
constexpr float kTolerance = 0.1f;

bool ReadVec2(const JsonFields::Json& j, const char* key, Vec2& out, const std::string& what) {
  const auto* v = JsonFields::FindObject(j, key, what);
  if (!v) return false;
  Vec2 r = out;
  const bool ok = JsonFields::ReadFloat(*v, "x", r.x, what) & JsonFields::ReadFloat(*v, "y", r.y, what);
  out = r;
  return ok;
}
}  // namespace

Vec3 RatioScreenData::ScaleFor(float screenWidth, float screenHeight) const {
  if (screenWidth > 0) {
    const float shape = screenHeight / screenWidth;
    for (const auto& r : ratioScreen)
      if (r.ratio.x != 0 && std::fabs(r.ratio.y / r.ratio.x - shape) < kTolerance) return {r.scale.x, r.scale.y, 1};
  }
  return {1, 1, 1};
}

std::shared_ptr<RatioScreenData> RatioScreenData::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return nullptr;
  auto data = std::make_shared<RatioScreenData>();
  if (const auto* list = JsonFields::FindArray(*j, "ratioScreen", what)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& e = (*list)[i];
      RatioScreen r;
      if (!e.is_object() || !ReadVec2(e, "ratio", r.ratio, what) || r.ratio.x <= 0 || r.ratio.y <= 0) {
        spdlog::warn("{}: ratioScreen[{}] has no usable ratio; left out", what, i);
        continue;
      }
      ReadVec2(e, "scale", r.scale, what);
      data->ratioScreen.push_back(r);
    }
  }
  return data;
}

JsonFields::Json RatioScreenData::ToJson() const {
  JsonFields::Json j;
  j["ratioScreen"] = JsonFields::Json::array();
  for (const auto& r : ratioScreen) {
    JsonFields::Json e;
    e["ratio"] = {{"x", r.ratio.x}, {"y", r.ratio.y}};
    e["scale"] = {{"x", r.scale.x}, {"y", r.scale.y}};
    j["ratioScreen"].push_back(std::move(e));
  }
  return j;
}

}  // namespace Tavoro
