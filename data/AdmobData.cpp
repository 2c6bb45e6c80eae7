/*
 * Reads and writes the ad identifiers through one table of named fields. The names given there are
 * the JSON keys, so renaming one stops existing data from filling that identifier.
 */
#include "data/AdmobData.h"

namespace Tavoro {

void AdmobData::Describe(TableFields<AdmobData>& t) {
  t.Field("AppAdmobId", &AdmobData::AppAdmobId)
      .Field("bannerIdAndroid", &AdmobData::bannerIdAndroid)
      .Field("bannerIdIos", &AdmobData::bannerIdIos)
      .Field("interstitialIdAndroid", &AdmobData::interstitialIdAndroid)
      .Field("interstitialIdIos", &AdmobData::interstitialIdIos)
      .Field("rewardedVideoIdAndroid", &AdmobData::rewardedVideoIdAndroid)
      .Field("rewardedVideoIdIos", &AdmobData::rewardedVideoIdIos);
}

std::shared_ptr<AdmobData> AdmobData::Parse(std::string_view text, const std::string& what) {
  auto d = std::make_shared<AdmobData>();
  // A record that was not read is dropped here, so callers must check for null.
  if (TableReflection::DecodeText(text, *d, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return d;
}

JsonFields::Json AdmobData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
