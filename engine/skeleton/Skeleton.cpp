/*
 * Turns shared skeleton data into one posed figure and then into textured quads. The calls follow
 * a fixed order: SetToSetupPose resets the local values, Apply blends animations over them,
 * UpdateWorldTransform turns them into world matrices, and CollectMeshes reads those matrices.
 * Without the third step the figure is drawn where its bones last stood. Slots carry the pictures:
 * a name resolves through the skin to an attachment, and drawOrder decides what covers what.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace Tavoro {

const std::string Skeleton::kDefault = "default";

float AnimationLocalTime(float time, float duration, bool loop) {
  if (time < 0) return 0;
  if (duration <= 0) return 0;
  if (!loop) return std::min(time, duration);
  // With a duration of 2, looping time 5 gives 1 and time 4 gives 2, while time 0 stays 0.
  float t = std::fmod(time, duration);
  // The last instant of a pass shows the end pose, not the start of the next pass.
  if (t == 0 && time > 0) t = duration;
  return t;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Bones and slots point into the data that data_ keeps alive, and position i here matches
  // position i there; reordering these vectors would break lookups by index.
  bones.resize(data_->bones.size());
  for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &data_->bones[i];
  slots.resize(data_->slots.size());
  for (size_t i = 0; i < slots.size(); ++i) slots[i].data = &data_->slots[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  for (auto& b : bones) {
    const BoneData& d = *b.data;
    b.x = d.x;
    b.y = d.y;
    b.rotation = d.rotation;
    b.scaleX = d.scaleX;
    b.scaleY = d.scaleY;
    b.shearX = d.shearX;
    b.shearY = d.shearY;
  }
  for (auto& s : slots) {
    s.color = s.data->color;
    SetAttachment(s.data->index, s.data->attachment);
  }
  drawOrder.resize(slots.size());
  for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
}

void Skeleton::SetAttachment(int slot, const std::string& name) {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
  Slot& s = slots[slot];
  // The same name returns early only once it is resolved, so a name that found nothing is looked
  // up again on the next call.
  if (s.attachmentName == name && (s.attachment || name.empty())) return;
  s.attachmentName = name;
  s.attachment = nullptr;
  if (name.empty()) return;
  if (skin_) s.attachment = skin_->Find(slot, name);
  if (!s.attachment && !data_->skins.empty()) s.attachment = data_->skins[0].Find(slot, name);
}

bool Skeleton::SetSkin(const std::string& name) {
  const SkinData* skin = data_->FindSkin(name);
  if (!skin) return false;
  skin_ = skin->name == kDefault ? nullptr : skin;
  for (auto& s : slots) {
    // The name is copied and cleared first, or SetAttachment would see no change and keep the old
    // skin's attachment.
    const std::string n = s.attachmentName;
    s.attachmentName.clear();
    SetAttachment(s.data->index, n);
  }
  return true;
}

Bone* Skeleton::FindBone(const std::string& name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones[i];
}

Slot* Skeleton::FindSlot(const std::string& name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots[i];
}

// Each keyed value moves from the current pose towards its target by alpha. With setup rotation
// 10, key 30 and current 10, alpha 0.5 goes halfway to 40 and gives 25. Values without keys are
// left alone.
void Skeleton::Apply(const SkeletonAnimationData& anim, float time, bool loop, float alpha) {
  const float t = AnimationLocalTime(time, anim.duration, loop);
  float v[4];
  for (const auto& tl : anim.bones) {
    Bone& b = bones[tl.bone];
    const BoneData& d = *b.data;
    if (!tl.rotate.empty()) {
      tl.rotate.Evaluate(t, v);
      b.rotation += (d.rotation + v[0] - b.rotation) * alpha;
    }
    if (!tl.translate.empty()) {
      tl.translate.Evaluate(t, v);
      b.x += (d.x + v[0] - b.x) * alpha;
      b.y += (d.y + v[1] - b.y) * alpha;
    }
    if (!tl.scale.empty()) {
      tl.scale.Evaluate(t, v);
      b.scaleX += (d.scaleX * v[0] - b.scaleX) * alpha;
      b.scaleY += (d.scaleY * v[1] - b.scaleY) * alpha;
    }
    if (!tl.shear.empty()) {
      tl.shear.Evaluate(t, v);
      b.shearX += (d.shearX + v[0] - b.shearX) * alpha;
      b.shearY += (d.shearY + v[1] - b.shearY) * alpha;
    }
  }
  for (const auto& tl : anim.slots) {
    Slot& s = slots[tl.slot];
    if (!tl.color.empty()) {
      tl.color.Evaluate(t, v);
      s.color = Lerp(s.color, Color(v[0], v[1], v[2], v[3]), alpha);
    }
    // Switches of picture do not blend: the incoming animation takes them over half-way.
    if (!tl.attachment.empty() && alpha >= 0.5f) {
      // The loop keeps the last key at or before t, so keys must be in time order; before the
      // first key the slot stays as it is.
      const AttachmentKey* key = nullptr;
      for (const auto& k : tl.attachment)
        if (k.time <= t) key = &k;
      if (key) SetAttachment(tl.slot, key->name);
    }
  }
  if (!anim.drawOrder.empty() && alpha >= 0.5f) {
    const DrawOrderKey* key = nullptr;
    for (const auto& k : anim.drawOrder)
      if (k.time <= t) key = &k;
    if (key) {
      if (key->order.size() == slots.size()) {
        drawOrder = key->order;
      } else {
        // A key whose list has another length, such as an empty one, puts the setup order back.
        for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
      }
    }
  }
}

void Skeleton::UpdateWorldTransform() {
  for (auto& b : bones) {
    // Shear turns the two axes separately: rx is the angle of the x axis, ry sets that of the y
    // axis, and equal shears act as extra rotation.
    const float rx = (b.rotation + b.shearX) * kDeg2Rad;
    const float ry = (b.rotation + b.shearY) * kDeg2Rad;
    const Affine2D local{std::cos(rx) * b.scaleX, std::sin(rx) * b.scaleX, -std::sin(ry) * b.scaleY, std::cos(ry) * b.scaleY, b.x, b.y};
    // Parents always come before their children in the data.
    b.world = b.data->parent >= 0 ? bones[b.data->parent].world * local : local;
  }
}

void Skeleton::CollectMeshes(std::vector<MeshBatch>& out, float scale, Color tint) const {
  const Color base = color * tint;
  for (int index : drawOrder) {
    const Slot& s = slots[index];
    const RegionAttachment* a = s.attachment;
    if (!a || !a->sprite || a->width <= 0 || a->height <= 0) continue;
    const Color c = base * s.color * a->color;
    if (c.a <= 0.002f) continue;
    const Affine2D m = Affine2D{scale, 0, 0, scale, 0, 0} * bones[s.data->bone].world *
                       Affine2D::TRS({a->x, a->y}, a->rotation, {a->scaleX, a->scaleY});
    // Picture corners (y down from its top-left) relative to its pivot, in bone space (y up).
    const float l = -a->pivotX, r = a->width - a->pivotX, top = a->pivotY, bottom = a->pivotY - a->height;
    // Consecutive quads of one picture share a batch.
    if (out.empty() || out.back().sprite != a->sprite) {
      out.emplace_back();
      out.back().sprite = a->sprite;
    }
    MeshBatch& b = out.back();
    const int first = static_cast<int>(b.vertices.size());
    b.vertices.push_back({m.Apply({l, top}), {0, 0}, c});
    b.vertices.push_back({m.Apply({r, top}), {1, 0}, c});
    b.vertices.push_back({m.Apply({r, bottom}), {1, 1}, c});
    b.vertices.push_back({m.Apply({l, bottom}), {0, 1}, c});
    // Indices are offset by the vertices already in the batch: the second quad uses 4, 5, 6 and 4,
    // 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(first + k);
  }
}

}  // namespace Tavoro
