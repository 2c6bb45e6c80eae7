#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Tavoro {

// The picture type of the UI; the renderer and the mesh makers see its whole definition.
class Sprite;

struct MeshVertex {
  Vec2 position;  // in the node's local space
  Vec2 uv;        // 0..1 over the picture
  Color color = Color::White();
};

// Triangles textured with one picture.
struct MeshBatch {
  std::shared_ptr<Sprite> sprite;
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
};

// A component that draws itself as textured triangles (skeletons, particles, deformed pictures).
// The renderer calls CollectMeshes once per frame while the component is active and enabled and
// applies the node's world transform.
class IMeshProvider {
 public:
  virtual ~IMeshProvider() = default;
  virtual void CollectMeshes(std::vector<MeshBatch>& out) = 0;
  virtual int MeshSortingOrder() const { return 0; }
};

}  // namespace Tavoro
