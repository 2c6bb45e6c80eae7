#include "data/AdmobData.h"

namespace Tavoro {

std::shared_ptr<AdmobData> AdmobData::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return nullptr;
  auto d = std::make_shared<AdmobData>();
  JsonFields::ReadString(*j, "AppAdmobId", d->AppAdmobId, what);
  JsonFields::ReadString(*j, "bannerIdAndroid", d->bannerIdAndroid, what);
  JsonFields::ReadString(*j, "bannerIdIos", d->bannerIdIos, what);
  JsonFields::ReadString(*j, "interstitialIdAndroid", d->interstitialIdAndroid, what);
  JsonFields::ReadString(*j, "interstitialIdIos", d->interstitialIdIos, what);
  JsonFields::ReadString(*j, "rewardedVideoIdAndroid", d->rewardedVideoIdAndroid, what);
  JsonFields::ReadString(*j, "rewardedVideoIdIos", d->rewardedVideoIdIos, what);
  return d;
}

JsonFields::Json AdmobData::ToJson() const {
  JsonFields::Json j;
  j["AppAdmobId"] = AppAdmobId;
  j["bannerIdAndroid"] = bannerIdAndroid;
  j["bannerIdIos"] = bannerIdIos;
  j["interstitialIdAndroid"] = interstitialIdAndroid;
  j["interstitialIdIos"] = interstitialIdIos;
  j["rewardedVideoIdAndroid"] = rewardedVideoIdAndroid;
  j["rewardedVideoIdIos"] = rewardedVideoIdIos;
  return j;
}

}  // namespace Tavoro
