#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonFields.h"
#include "data/RatioScreen.h"

namespace Tavoro {

// Scale settings per screen shape (resource "RatioScreenData").
class RatioScreenData {
 public:
  std::vector<RatioScreen> ratioScreen;

  // The scale of the first entry whose y / x is within 0.1 of height / width; (1, 1, 1) otherwise.
  Vec3 ScaleFor(float screenWidth, float screenHeight) const;

  // None (logged) for text that is not a JSON object; entries without a usable ratio are left out.
  static void Describe(TableFields<RatioScreenData>& t);
  static std::shared_ptr<RatioScreenData> Parse(std::string_view text, const std::string& what = "RatioScreenData");
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
