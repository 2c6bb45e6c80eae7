#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/ScreenFit.h"
#include "engine/platform/TextRenderer.h"
#include "engine/platform/TextureCache.h"

namespace Tavoro {

class World;
class GameObject;
class Graphic;
class Image;
class Text;
class SpriteRenderer;
class IMeshProvider;
struct MeshBatch;

// Draws a world through a render device: first the world-space objects through the main camera
// (by sorting order, then hierarchy), then every screen-space canvas in draw order (hierarchy
// order, masks clip their subtree). Consecutive triangles of one texture go out in one call.
class Renderer {
 public:
  Renderer(RenderDevice& device, Resources& resources);
  ~Renderer();

  void Draw(World& world, const Viewport& viewport);

  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
  };
  const Stats& stats() const { return stats_; }
  TextureCache& textures() { return textures_; }
  TextRenderer& text() { return text_; }
  // Output pixels per texel of a batch's picture, from its first triangle carried through `m`:
  // the longer of the picture's two axes as drawn, the same however the triangles are turned.
  static float MeshTexelScale(const MeshBatch& batch, const Affine2D& m);

 private:
  struct Tint {
    Color color = Color::White();
  };
  void DrawScene(World& world);
  // `cam`: the main camera (looked for once a frame: it takes a walk through every node).
  void DrawWorldPass(World& world, Camera* cam);
  void DrawCanvas(GameObject& canvasNode);
  void DrawUiNode(GameObject& node, const Affine2D& parent, SDL_Rect clip);
  void DrawImage(Image& image, const Affine2D& m, Color tint);
  void DrawLabel(Text& label, const Affine2D& m, Color tint);
  void DrawMeshes(IMeshProvider& provider, const Affine2D& m, Color tint);
  void DrawSpriteRenderer(SpriteRenderer& sr, const Affine2D& m);

  // Geometry batching.
  void Use(DeviceTexture* texture);
  void SetClip(const SDL_Rect& clip);
  void Flush();
  int Vertex(const Affine2D& m, Vec2 local, Vec2 uv, SDL_Color color);
  // A textured rectangle; unrotated ones go out as copies (exact, fast in software and clear of
  // the software rasteriser's trouble with very large triangles), big rotated ones are split.
  void Quad(const Affine2D& m, Rect local, Rect uv, SDL_Color color, int depth = 0);
  bool TryCopy(const Affine2D& m, Rect local, Rect uv, SDL_Color color);
  static SDL_Color ToSdl(Color c);
  static float PixelScale(const Affine2D& m);

  RenderDevice& device_;
  TextureCache textures_;
  TextRenderer text_;
  Viewport viewport_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  DeviceTexture* batchTexture_ = nullptr;
  SDL_Rect clip_{0, 0, 0, 0};
  std::unordered_map<const Graphic*, Color> buttonTints_;
  Stats stats_;
};

}  // namespace Tavoro
