#pragma once

#include "engine/scene/Component.h"

namespace Tavoro {

// For a root that every screen brings but only one copy of may live (the overlay canvas that
// survives scene changes): a later copy removes itself before anything under it wakes.
// Put it first on the node.
class KeepFirstCopy : public Component {
 public:
  void Awake() override;
};

}  // namespace Tavoro
