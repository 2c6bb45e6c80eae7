#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/JsonFields.h"

namespace Tavoro {

// The ad identifiers (resource "AdmobData"). A new record holds the ad network's published test
// identifiers until the resource provides the real ones.
class AdmobData {
 public:
  std::string AppAdmobId = "ca-app-pub-3940256099942544~3347511713";
  std::string bannerIdAndroid = "ca-app-pub-3940256099942544/6300978111";
  std::string bannerIdIos = "ca-app-pub-3940256099942544/2934735716";
  std::string interstitialIdAndroid = "ca-app-pub-3940256099942544/1033173712";
  std::string interstitialIdIos = "ca-app-pub-3940256099942544/4411468910";
  std::string rewardedVideoIdAndroid = "ca-app-pub-3940256099942544/5224354917";
  std::string rewardedVideoIdIos = "ca-app-pub-3940256099942544/1712485313";

  // None (logged) for text that is not a JSON object; missing fields keep the test identifiers.
  static void Describe(TableFields<AdmobData>& t);
  static std::shared_ptr<AdmobData> Parse(std::string_view text, const std::string& what = "AdmobData");
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
