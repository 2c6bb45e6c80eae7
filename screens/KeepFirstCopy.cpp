#include "screens/KeepFirstCopy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace Tavoro {

void KeepFirstCopy::Awake() {
  GameObject* self = gameObject();
  for (GameObject* root : World::Current().PersistentScene().GetRootGameObjects()) {
    if (root == self || root->name() != self->name()) continue;
    // Inactive before its children wake, so nothing under the copy registers or subscribes.
    self->SetActive(false);
    GameObject::Destroy(self);
    return;
  }
}

TAVORO_COMPONENT(KeepFirstCopy, "") {}

}  // namespace Tavoro
