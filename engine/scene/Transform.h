#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

class GameObject;

// The layout rectangle of a UI element, in its parent's rectangle (y up, canvas units).
struct RectTransformData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};
};

// Position, rotation (Euler degrees) and scale of a node relative to its parent. UI nodes also
// carry a layout rectangle; their local position is derived from the anchors and anchoredPosition.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World space (the space of the node's root: the canvas for UI, the scene for world objects).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;
  Vec2 lossyScale() const;
  Affine2D LocalMatrix() const;
  Affine2D WorldMatrix() const;

  bool isRect() const { return isRect_; }
  void MakeRect() { isRect_ = true; }
  RectTransformData& rect() { return rect_; }
  const RectTransformData& rect() const { return rect_; }
  void SetAnchors(Vec2 min, Vec2 max) { rect_.anchorMin = min; rect_.anchorMax = max; }
  void SetSizeDelta(Vec2 s) { rect_.sizeDelta = s; }
  void SetAnchoredPosition(Vec2 p) { rect_.anchoredPosition = p; }
  void SetPivot(Vec2 p) { rect_.pivot = p; }
  // The element's own rectangle in its local space (pivot at the origin).
  Rect LocalRect() const;
  // The rectangle's size after anchors are applied.
  Vec2 RectSize() const;
  // The rectangle's four corners in world space: lower-left, upper-left, upper-right, lower-right.
  void WorldCorners(Vec2 out[4]) const;

  // Overrides the size of a root rect (the canvas follows the screen's reference size).
  void SetRootSize(Vec2 s) { rect_.sizeDelta = s; }

 private:
  Vec2 AnchorReferencePoint() const;
  GameObject* owner_;
  Vec3 localPosition_{};  // for world nodes; for rect nodes only z is used
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  bool isRect_ = false;
  RectTransformData rect_;
};

}  // namespace Tavoro
