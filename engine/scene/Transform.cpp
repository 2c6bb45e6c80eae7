/*
 * Works out a node's placement from its own values and its chain of parents. Nothing is cached, so
 * a change to a parent or an anchor shows at the next read. World nodes store their local
 * position, while rect nodes derive x and y from the anchors and keep only z; the position setters
 * run the same sums backwards.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace Tavoro {

namespace {
const Transform* ParentTransform(const GameObject* g) {
  return g && g->parent() ? &g->parent()->transform() : nullptr;
}
}  // namespace

Vec2 Transform::RectSize() const {
  if (!isRect_) return {0, 0};
  const Transform* p = ParentTransform(owner_);
  Vec2 parentSize = p && p->isRect_ ? p->RectSize() : Vec2{0, 0};
  // In a parent of 800x600, anchors (0,0) to (1,1) with a sizeDelta of (-20,-20) give 780x580.
  // When both anchors are equal the parent's size drops out and sizeDelta is the size.
  return parentSize.Scale(rect_.anchorMax - rect_.anchorMin) + rect_.sizeDelta;
}

Rect Transform::LocalRect() const {
  const Vec2 size = RectSize();
  return {-rect_.pivot.x * size.x, -rect_.pivot.y * size.y, size.x, size.y};
}

Vec2 Transform::AnchorReferencePoint() const {
  const Transform* p = ParentTransform(owner_);
  if (!p || !p->isRect_) return {0, 0};
  const Rect pr = p->LocalRect();
  const Vec2 pmin{pr.x, pr.y};
  const Vec2 psize{pr.width, pr.height};
  const Vec2 amin = pmin + psize.Scale(rect_.anchorMin);
  const Vec2 amax = pmin + psize.Scale(rect_.anchorMax);
  // With a centred pivot, an 800 wide parent spans -400 to 400. Anchors at x 0 and 1 then give 0,
  // the middle; both at 1 give 400, the right edge.
  return amin + (amax - amin).Scale(rect_.pivot);
}

Vec3 Transform::localPosition() const {
  if (!isRect_) return localPosition_;
  const Vec2 p = AnchorReferencePoint() + rect_.anchoredPosition;
  return {p.x, p.y, localPosition_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  if (!isRect_) {
    localPosition_ = p;
    return;
  }
  rect_.anchoredPosition = Vec2{p.x, p.y} - AnchorReferencePoint();
  localPosition_.z = p.z;
}

Affine2D Transform::LocalMatrix() const {
  const Vec3 p = localPosition();
  return Affine2D::TRS({p.x, p.y}, localEuler_.z, {localScale_.x, localScale_.y});
}

Affine2D Transform::WorldMatrix() const {
  const Transform* p = ParentTransform(owner_);
  return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
  const Vec3 lp = localPosition();
  const Transform* p = ParentTransform(owner_);
  if (!p) return lp;
  const Vec2 w = p->WorldMatrix().Apply({lp.x, lp.y});
  // Depth is a plain sum along the parents, untouched by their scale or rotation.
  return {w.x, w.y, p->position().z + lp.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentTransform(owner_);
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  const Vec2 l = p->WorldMatrix().Inverse().Apply({world.x, world.y});
  SetLocalPosition({l.x, l.y, world.z - p->position().z});
}

Vec3 Transform::eulerAngles() const {
  const Transform* p = ParentTransform(owner_);
  return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

Vec2 Transform::lossyScale() const { return WorldMatrix().LossyScale(); }

void Transform::WorldCorners(Vec2 out[4]) const {
  const Rect r = LocalRect();
  const Affine2D m = WorldMatrix();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.y});
}

}  // namespace Tavoro
