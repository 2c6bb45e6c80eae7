#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshProvider.h"
#include "engine/skeleton/SkeletonData.h"

namespace Tavoro {

// A bone's current local pose and its transform in skeleton space (y up).
struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  Affine2D world;
  Vec2 WorldPosition() const { return {world.tx, world.ty}; }
  float WorldRotation() const { return world.RotationDeg(); }
};

struct Slot {
  const SlotData* data = nullptr;
  std::string attachmentName;
  const RegionAttachment* attachment = nullptr;  // resolved in the current skin, then "default"
  Color color = Color::White();
};

// One posed instance of skeleton data. Animations apply over the setup pose; timeline values are
// relative to it (rotation and translation add, scale multiplies), colours are absolute.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  std::shared_ptr<const SkeletonData> dataPtr() const { return data_; }

  void SetToSetupPose();
  // Blends an animation at `time` into the current pose; alpha 1 replaces what it keys.
  void Apply(const SkeletonAnimationData& anim, float time, bool loop, float alpha = 1);
  void UpdateWorldTransform();

  // False (and the skin is kept) when the data has no such skin.
  bool SetSkin(const std::string& name);
  const std::string& skinName() const { return skin_ ? skin_->name : kDefault; }
  // "" hides the slot; an unknown name hides it as well.
  void SetAttachment(int slot, const std::string& name);

  Bone* FindBone(const std::string& name);
  Slot* FindSlot(const std::string& name);

  // Appends one textured quad per visible attachment, back to front, in skeleton units × scale.
  void CollectMeshes(std::vector<MeshBatch>& out, float scale, Color tint) const;

  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<int> drawOrder;  // slot indices back to front
  Color color = Color::White();

 private:
  static const std::string kDefault;
  std::shared_ptr<const SkeletonData> data_;
  const SkinData* skin_ = nullptr;  // none: only "default"
};

// Where `time` falls in an animation of `duration` (wrapping when looping, held at the end otherwise).
float AnimationLocalTime(float time, float duration, bool loop);

}  // namespace Tavoro
