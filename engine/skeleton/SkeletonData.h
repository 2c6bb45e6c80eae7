#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

class Resources;

// One key of a timeline: up to four numbers at a time, eased towards the next key.
struct CurveKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
  Ease ease = Ease::Linear;
  bool stepped = false;  // holds its value until the next key
};

// Keys sorted by time; Evaluate holds the first and last values outside the keyed range.
struct Curve {
  std::vector<CurveKey> keys;
  int width = 1;
  void Evaluate(float time, float out[4]) const;
  float Evaluate1(float time) const {
    float v[4];
    Evaluate(time, v);
    return v[0];
  }
  bool empty() const { return keys.empty(); }
};

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;
  float x = 0, y = 0, rotation = 0;  // y up, degrees counter-clockwise
  float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  // shown at setup ("" = nothing)
  Color color = Color::White();
};

// A picture placed on a bone. The picture's pivot point (in its own pixels, y down) sits on the
// bone's origin, then the offset, rotation and scale apply in bone space.
struct RegionAttachment {
  std::string name;
  std::string picture;  // resource path
  std::shared_ptr<Sprite> sprite;  // none when the picture is missing
  float width = 0, height = 0;     // drawn size in skeleton units
  float pivotX = 0, pivotY = 0;    // in drawn units, from the picture's top-left, y down
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Color color = Color::White();
};

// Attachments by slot index and attachment name.
struct SkinData {
  std::string name;
  std::map<int, std::map<std::string, RegionAttachment>> attachments;
  const RegionAttachment* Find(int slot, const std::string& attachment) const;
};

struct EventData {
  std::string name;
  std::string stringValue;  // default argument
};

struct BoneTimelines {
  int bone = 0;
  Curve rotate, translate, scale, shear;  // relative to the setup pose (added; scale multiplies)
};

struct AttachmentKey {
  float time = 0;
  std::string name;  // "" hides the slot
};

struct SlotTimelines {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  Curve color;  // rgba, absolute
};

struct DrawOrderKey {
  float time = 0;
  std::vector<int> order;  // slot indices back to front; empty = the setup order
};

struct EventKey {
  float time = 0;
  int event = 0;
  std::string stringValue;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimelines> bones;
  std::vector<SlotTimelines> slots;
  std::vector<DrawOrderKey> drawOrder;
  std::vector<EventKey> events;  // sorted by time
};

// A skeleton file: bones, slots in setup draw order, skins, events and animations.
struct SkeletonData {
  std::string path;  // resource path (or file name) for log lines
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkinData> skins;  // skins[0] is "default"
  std::vector<EventData> events;
  std::vector<SkeletonAnimationData> animations;

  int FindBone(const std::string& name) const;
  int FindSlot(const std::string& name) const;
  int FindEvent(const std::string& name) const;
  const SkinData* FindSkin(const std::string& name) const;
  const SkeletonAnimationData* FindAnimation(const std::string& name) const;
};

// Reads a skeleton document. Problems (unknown bones or slots, missing pictures, bad values) are
// logged with the file and element and skipped; only a document without bones yields none.
std::shared_ptr<SkeletonData> ParseSkeletonData(const nlohmann::ordered_json& doc, const std::string& file, Resources* pictures);
// Loads "Skeletons/girl" through the world's resources (cached like every resource).
std::shared_ptr<SkeletonData> LoadSkeletonData(Resources& resources, const std::string& path);
void RegisterSkeletonLoader(Resources& resources);

// Shared reading of eased key lists ("ease": "OutBack" or "stepped") for skeletons and clips.
bool ReadEase(const nlohmann::ordered_json& key, Ease& ease, bool& stepped);

}  // namespace Tavoro
