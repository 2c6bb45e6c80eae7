/*
 * Builds an observable bool from a stored integer and writes its values back under the same key.
 */
#include "data/StoredFlag.h"

#include "data/ProfileStore.h"

namespace Tavoro {

std::shared_ptr<ReactiveValue<bool>> MakeStoredFlag(const std::string& key, std::shared_ptr<Subscription>& writeThrough) {
  auto store = ProfileStore();
  // An absent key reads as 0, so the flag starts false.
  auto flag = std::make_shared<ReactiveValue<bool>>(store->GetInt(key, 0) == 1);
  writeThrough = std::make_shared<Subscription>(flag->Subscribe([store, key](bool on) { store->SetInt(key, on ? 1 : 0); }));
  return flag;
}

}  // namespace Tavoro
