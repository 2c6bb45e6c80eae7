#pragma once

#include <filesystem>
#include <string>

namespace Tavoro {

class Resources;

// Every outside address the game uses, read from the data file "Endpoints" (assets/Endpoints.json)
// and, key by key, from an optional "Endpoints.json" in the data folder that replaces them on one
// machine. Keys are the field names below. A value that is not text, or a page that is not an
// http:// or https:// address, is logged and the earlier value kept. An empty service address
// turns that service off.
struct Endpoints {
  static constexpr const char* kResource = "Endpoints";
  static constexpr const char* kOverrideFile = "Endpoints.json";

  // Pages opened in the browser (or the social network's app on a phone).
  // The game's page in the platform's store: sharing and the rate buttons.
  std::string storePage;
  // The maker's page on the social network: after a login and from the follow offer.
  std::string makerPage;
  // The maker's group on the social network's web site: the join-group offer.
  std::string groupPage;
  // The maker's video channel: the channel offer.
  std::string videoChannel;
  // The maker's page on a photo-sharing service: the settings popup.
  std::string photoPage;

  // Services the game talks to in the background (empty: none).
  // GET: a JSON object of numbers, the remote settings.
  std::string remoteSettings;
  // POST, text/plain: one crash report per request; any 2xx accepts it.
  std::string crashUpload;

  // The bundled file, then the data folder's override; logs what it replaced.
  static Endpoints Load(Resources& resources, const std::filesystem::path& dataDir);
  // `base` with the keys of one JSON text applied; `what` names the text in log lines.
  static Endpoints Apply(const Endpoints& base, const std::string& text, const std::string& what);

  // The endpoints in use: the last Use(), else the bundled file of the running world.
  static const Endpoints& Current();
  static void Use(Endpoints endpoints);
  // Forgets Use() (tests).
  static void Reset();
};

}  // namespace Tavoro
