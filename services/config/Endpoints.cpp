/*
 * Reads the outside addresses in layers: empty defaults, then the bundled asset, then a file in
 * the data folder. Each layer goes through Apply, which copies the earlier values and replaces
 * just the keys that pass its checks. The set in use sits in one process-wide slot that Use fills,
 * Reset empties and Current loads on demand.
 */
#include "services/config/Endpoints.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "data/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace Tavoro {
namespace {

struct Key {
  const char* name;
  // A pointer to member, so one loop in Apply can check and assign whichever field the key names.
  std::string Endpoints::*field;
  // Pages must be openable; a service may be switched off with "".
  bool page;
};

const Key kKeys[] = {
    {"storePage", &Endpoints::storePage, true},         {"makerPage", &Endpoints::makerPage, true},
    {"groupPage", &Endpoints::groupPage, true},         {"videoChannel", &Endpoints::videoChannel, true},
    {"photoPage", &Endpoints::photoPage, true},         {"remoteSettings", &Endpoints::remoteSettings, false},
    {"crashUpload", &Endpoints::crashUpload, false},
};

bool IsWebAddress(const std::string& s) {
  return (s.rfind("https://", 0) == 0 && s.size() > 8) || (s.rfind("http://", 0) == 0 && s.size() > 7);
}

std::unique_ptr<Endpoints>& InUse() {
  static std::unique_ptr<Endpoints> e;
  return e;
}

}  // namespace

Endpoints Endpoints::Apply(const Endpoints& base, const std::string& text, const std::string& what) {
  Endpoints out = base;
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return out;
  for (const Key& k : kKeys) {
    auto it = j->find(k.name);
    if (it == j->end()) continue;
    if (!it->is_string()) {
      spdlog::warn("{}: \"{}\" is not text ({}); keeping \"{}\"", what, k.name, JsonFields::Brief(*it), out.*k.field);
      continue;
    }
    // An empty text passes for a service but not for a page: "" clears crashUpload, while
    // storePage keeps its earlier address.
    const std::string value = it->get<std::string>();
    // Only web addresses: anything else could make the system open a local file or a program.
    if ((k.page || !value.empty()) && !IsWebAddress(value)) {
      spdlog::warn("{}: \"{}\" is not an http:// or https:// address ({}); keeping \"{}\"", what, k.name, JsonFields::Brief(value), out.*k.field);
      continue;
    }
    out.*k.field = value;
  }
  // A second pass just to log keys missing from the table, such as misspelt ones; it changes no
  // value.
  for (auto it = j->begin(); it != j->end(); ++it) {
    bool known = false;
    for (const Key& k : kKeys) known = known || it.key() == k.name;
    if (!known) spdlog::warn("{}: unknown key \"{}\" ignored", what, it.key());
  }
  return out;
}

Endpoints Endpoints::Load(Resources& resources, const std::filesystem::path& dataDir) {
  Endpoints e;
  if (auto asset = resources.Load<TextAsset>(kResource)) e = Apply(e, asset->text, kResource);
  else spdlog::error("The endpoints file {} is missing: every outside link and service is off", kResource);
  std::error_code ec;
  const auto local = dataDir.empty() ? std::filesystem::path{} : dataDir / kOverrideFile;
  // The error_code overload reports failure as false instead of throwing, so an unreadable path
  // counts as no override.
  if (!local.empty() && std::filesystem::is_regular_file(local, ec)) {
    std::ifstream in(local, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    e = Apply(e, text.str(), local.filename().string() + " in the data folder");
    spdlog::info("Endpoints: the data folder's {} applies", kOverrideFile);
  }
  return e;
}

const Endpoints& Endpoints::Current() {
  auto& e = InUse();
  // Loading on demand passes no data folder, so the override file applies only if the caller has
  // passed a Load result to Use. The result is kept for later calls.
  if (!e && World::HasCurrent()) e = std::make_unique<Endpoints>(Load(World::Current().resources(), {}));
  // Before any world there is nothing to read: every link is empty.
  static const Endpoints none;
  return e ? *e : none;
}

// Replaces the stored object, so a reference obtained earlier from Current must not be kept across
// this call or Reset.
void Endpoints::Use(Endpoints endpoints) { InUse() = std::make_unique<Endpoints>(std::move(endpoints)); }

void Endpoints::Reset() { InUse().reset(); }

}  // namespace Tavoro
