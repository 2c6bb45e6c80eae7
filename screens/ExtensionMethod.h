#pragma once

namespace Tavoro {

class GameObject;

// Placement helpers shared by several screens.
class ExtensionMethod {
 public:
  // Attaches a UI element under `parent` so that it fills it: local position zero, anchors
  // (0, 0)-(1, 1), size offset zero.
  static void SetUiObjectRuntime(GameObject* obj, GameObject* parent);
  // Attaches an object under `parent`, keeping its local values, at local position (0, -9.7, 11).
  static void SetObjectInCamRuntime(GameObject* obj, GameObject* parent);
};

}  // namespace Tavoro
