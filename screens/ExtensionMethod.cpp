/*
 * Reparents an object and resets its placement, doing nothing for a null object.
 */
#include "screens/ExtensionMethod.h"

#include "engine/scene/GameObject.h"

namespace Tavoro {

void ExtensionMethod::SetUiObjectRuntime(GameObject* obj, GameObject* parent) {
  if (!obj) return;
  obj->SetParent(parent, false);
  auto& t = obj->transform();
  // Anchors and size offset belong to a rect transform, so a plain transform is converted first.
  if (!t.isRect()) t.MakeRect();
  t.SetAnchors({0, 0}, {1, 1});
  t.SetSizeDelta({0, 0});
  t.SetLocalPosition({0, 0, 0});
}

void ExtensionMethod::SetObjectInCamRuntime(GameObject* obj, GameObject* parent) {
  if (!obj) return;
  obj->SetParent(parent, false);
  obj->transform().SetLocalPosition({0, -9.7f, 11});
}

}  // namespace Tavoro
