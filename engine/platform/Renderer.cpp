/*
 * Turns the world's state into calls on a render device: letterbox bars, the sky, then the sprites
 * and meshes of the scenes, then the canvases on top. Draw runs DrawScene once, and a second time
 * when the first pass met pictures that still had to be decoded. Upright rectangles go straight to
 * the device through TryCopy; other shapes gather as triangles in vertices_ and indices_, which
 * share one texture (batchTexture_) and one clip (clip_). Flush sends that batch before either
 * changes or a direct copy is made, which keeps the painting order. Quad and Vertex do not choose
 * a texture, so Use has to come first.
 */
#include "engine/platform/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/render/MeshProvider.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"

namespace Tavoro {
namespace {

const Color kLetterbox{0.08f, 0.09f, 0.14f, 1};
const Color kDefaultSky{0.43f, 0.78f, 1.0f, 1};

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  // An explicit empty rectangle lets DrawUiNode recognise a fully hidden subtree by its zero width
  // or height.
  if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
  return r;
}

// The pixel bounds of a node's rectangle (rotated masks clip by their bounds).
SDL_Rect PixelBounds(const Affine2D& m, Rect r) {
  // A turn or a mirrored axis can make any corner the outermost one, so all four are mapped and
  // compared.
  const Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Rounds outwards so partly covered pixels stay inside: 10.4 to 20.2 becomes x 10 with width 21
  // - 10 = 11.
  const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
  return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

// The largest centred rectangle of the given width / height ratio. A 200 x 100 rectangle at ratio
// 1 becomes 100 x 100, moved in by 50; an empty rectangle or a ratio of zero or less returns the
// input unchanged.
Rect FitAspect(Rect r, float aspect) {
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

}  // namespace

// The device is held by reference and has to outlive the renderer; Platform declares device_
// before renderer_, so it is destroyed after it.
Renderer::Renderer(RenderDevice& device, Resources& resources) : device_(device), textures_(device), text_(device, resources) {}
Renderer::~Renderer() = default;

// Clamps before converting, since a channel above 1 would wrap around in eight bits; 0.5 becomes
// 128.
SDL_Color Renderer::ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The more stretched axis decides, so a picture sized by this is not too coarse along either one.
float Renderer::PixelScale(const Affine2D& m) {
  const Vec2 s = m.LossyScale();
  return std::max(s.x, s.y);
}

// Output pixels per picture pixel, measured on the batch's first triangle alone. Returns 0 when
// there is no sprite or no usable triangle; DrawMeshes raises that to its own minimum.
float Renderer::MeshTexelScale(const MeshBatch& b, const Affine2D& m) {
  if (!b.sprite || b.indices.size() < 3) return 0;
  const int n = static_cast<int>(b.vertices.size());
  const int k[3] = {b.indices[0], b.indices[1], b.indices[2]};
  // The indices come from the mesh provider, so they are checked before they are used to read
  // vertices.
  for (int i : k)
    if (i < 0 || i >= n) return 0;
  const MeshVertex& v0 = b.vertices[k[0]];
  const MeshVertex& v1 = b.vertices[k[1]];
  const MeshVertex& v2 = b.vertices[k[2]];
  // Texels along each side of the triangle, and the output pixels they cover: solved for the
  // output step of one texel along the picture's u and v.
  const float w = static_cast<float>(std::max(b.sprite->width, 1)), h = static_cast<float>(std::max(b.sprite->height, 1));
  const Vec2 t1{(v1.uv.x - v0.uv.x) * w, (v1.uv.y - v0.uv.y) * h}, t2{(v2.uv.x - v0.uv.x) * w, (v2.uv.y - v0.uv.y) * h};
  const Vec2 p1 = m.ApplyVector(v1.position - v0.position), p2 = m.ApplyVector(v2.position - v0.position);
  // Twice the triangle's signed area in texels, the divisor below. With t1 = (50, 0), t2 = (0,
  // 50), p1 = (100, 0) and p2 = (0, 150) it is 2500, which gives du = (2, 0), dv = (0, 3) and a
  // result of 3.
  const float det = t1.x * t2.y - t2.x * t1.y;
  if (std::fabs(det) < 1e-6f) {
    // Texels along a line (or one texel): the longer side's pixels per texel.
    auto len = [](Vec2 v) { return std::hypot(v.x, v.y); };
    // The lower bound on the texel lengths avoids dividing by zero when corners share the same uv.
    return std::max(len(p1) / std::max(len(t1), 1e-3f), len(p2) / std::max(len(t2), 1e-3f));
  }
  // [p1 p2] = J [t1 t2]: J's columns are the output steps of one texel along u and along v.
  const Vec2 du{(p1.x * t2.y - p2.x * t1.y) / det, (p1.y * t2.y - p2.y * t1.y) / det};
  const Vec2 dv{(p2.x * t1.x - p1.x * t2.x) / det, (p2.y * t1.x - p1.y * t2.x) / det};
  return std::max(std::hypot(du.x, du.y), std::hypot(dv.x, dv.y));
}

// Flush has to run before the assignment, because it draws the waiting triangles with
// batchTexture_. Null stands for triangles of plain colour.
void Renderer::Use(DeviceTexture* texture) {
  if (texture != batchTexture_) Flush();
  batchTexture_ = texture;
}

// Waiting triangles belong to the old clip, so they are drawn before it changes. An unchanged clip
// returns early and lets the batch go on growing.
void Renderer::SetClip(const SDL_Rect& clip) {
  if (SDL_RectEquals(&clip, &clip_)) return;
  Flush();
  clip_ = clip;
  device_.SetClip(&clip_);
}

// Empties the batch but keeps batchTexture_, so later triangles of the same texture can follow
// without another Use. Vertex numbers start again at 0 afterwards, so an index kept from before a
// flush is no longer valid.
void Renderer::Flush() {
  if (indices_.empty()) return;
  device_.Geometry(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(indices_.size() / 3);
  vertices_.clear();
  indices_.clear();
}

// The returned index is only good until the next Flush.
int Renderer::Vertex(const Affine2D& m, Vec2 local, Vec2 uv, SDL_Color color) {
  const Vec2 p = m.Apply(local);
  vertices_.push_back({{p.x, p.y}, color, {uv.x, uv.y}});
  return static_cast<int>(vertices_.size()) - 1;
}

// `uv` is in texture space: x, y the top-left corner (v grows downwards).
void Renderer::Quad(const Affine2D& m, Rect r, Rect uv, SDL_Color color, int depth) {
  if (r.width == 0 || r.height == 0 || color.a == 0) return;
  // What is left after this is turned or skewed, and is built from triangles.
  if (TryCopy(m, r, uv, color)) return;
  const Vec2 s = m.LossyScale();
  // A side longer than 400 output pixels splits the quad in four, at most four levels deep. A side
  // of 1000 goes to 500, then 250, giving 16 pieces.
  if (depth < 4 && (r.width * s.x > 400 || r.height * s.y > 400)) {
    const float hw = r.width / 2, hh = r.height / 2, uw = uv.width / 2, vh = uv.height / 2;
    // Local y grows upwards and v downwards, so the half with the smaller y takes the half of the
    // picture with the larger v.
    Quad(m, {r.x, r.y, hw, hh}, {uv.x, uv.y + vh, uw, vh}, color, depth + 1);
    Quad(m, {r.x + hw, r.y, hw, hh}, {uv.x + uw, uv.y + vh, uw, vh}, color, depth + 1);
    Quad(m, {r.x, r.y + hh, hw, hh}, {uv.x, uv.y, uw, vh}, color, depth + 1);
    Quad(m, {r.x + hw, r.y + hh, hw, hh}, {uv.x + uw, uv.y, uw, vh}, color, depth + 1);
    return;
  }
  const int a = Vertex(m, {r.x, r.y}, {uv.x, uv.yMax()}, color);
  const int b = Vertex(m, {r.x, r.yMax()}, {uv.x, uv.y}, color);
  const int c = Vertex(m, {r.xMax(), r.yMax()}, {uv.xMax(), uv.y}, color);
  const int d = Vertex(m, {r.xMax(), r.y}, {uv.xMax(), uv.yMax()}, color);
  indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

// True means the rectangle is dealt with, even if nothing was drawn; false leaves it to Quad's
// triangles.
bool Renderer::TryCopy(const Affine2D& m, Rect r, Rect uv, SDL_Color color) {
  // Only scaling, mirroring and moving fit a device copy. A quarter turn also fails here, as it
  // has off-diagonal terms.
  if (std::fabs(m.b) > 1e-5f || std::fabs(m.c) > 1e-5f) return false;
  const Vec2 p0 = m.Apply({r.x, r.yMax()}), p1 = m.Apply({r.xMax(), r.y});
  const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  // Thinner than a hundredth of a pixel: reported as done, so Quad does not build triangles for
  // it.
  if (dst.w < 0.01f || dst.h < 0.01f) return true;
  // The calls below reach the device at once, so triangles asked for earlier have to go first or
  // they would land on top.
  Flush();
  ++stats_.drawCalls;
  if (!batchTexture_) {
    device_.FillRect(dst, color);
    return true;
  }
  if (batchTexture_->uniform) {
    // Tinted the way a copy is: each channel times the tint.
    const SDL_Color u = batchTexture_->uniformColor;
    // Adding 127 rounds to the nearest value: 3 * 128 gives 2, where plain division would give 1.
    auto mul = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
    device_.FillRect(dst, {mul(u.r, color.r), mul(u.g, color.g), mul(u.b, color.b), mul(u.a, color.a)});
    return true;
  }
  int flip = SDL_FLIP_NONE;
  // Mirroring can come from the matrix or from a negative uv size. The two cancel out, so the flip
  // is set only when exactly one of them applies.
  if ((p1.x < p0.x) != (uv.width < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if ((p1.y < p0.y) != (uv.height < 0)) flip |= SDL_FLIP_VERTICAL;
  const float tw = static_cast<float>(std::max(batchTexture_->width, 1)), th = static_cast<float>(std::max(batchTexture_->height, 1));
  const float u0 = std::min(uv.x, uv.xMax()) * tw, v0 = std::min(uv.y, uv.yMax()) * th;
  const float u1 = std::max(uv.x, uv.xMax()) * tw, v1 = std::max(uv.y, uv.yMax()) * th;
  // Both edges are rounded and the size is taken from them, so neighbouring pieces of a sliced
  // picture meet: 0 to 10.4 and 10.4 to 20 become 0 to 10 and 10 to 20. The minimum of 1 keeps a
  // very thin slice from having an empty source.
  SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(u1)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(v1)) - src.y);
  // A copy whose size differs from its source by less than a pixel is drawn unscaled on whole
  // pixels: sharper, and a plain copy costs a software target far less than a scaled one.
  SDL_FRect snapped = dst;
  // For example, a 100 x 50 source meant for 99.6 x 50.3 is drawn at exactly 100 x 50 from the
  // nearest whole pixel.
  if (std::fabs(dst.w - static_cast<float>(src.w)) < 1.0f && std::fabs(dst.h - static_cast<float>(src.h)) < 1.0f) {
    snapped = {std::round(dst.x), std::round(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
  }
  // Opaque pictures at full alpha are copied without blending.
  device_.Copy(batchTexture_, src, snapped, static_cast<SDL_RendererFlip>(flip), color, !(batchTexture_->opaque && color.a == 255));
  return true;
}

namespace {
// Time a frame spends taking in pictures decoded in the background: under a cover, all it asked
// for; otherwise the exact sizes of pictures whose near sizes serve meanwhile.
constexpr double kCoveredPictureMs = 4.0;
constexpr double kBackgroundPictureMs = 2.0;
}  // namespace

void Renderer::Draw(World& world, const Viewport& viewport) {
  viewport_ = viewport;
  stats_ = {};
  // Pictures new to this frame are decoded together, then the frame is drawn again with them.
  textures_.BeginFrame();
  // Under a cover nothing of the screen shows: pictures still decoding are drawn once they are
  // ready, and the frame does not wait for them. The first frame after the cover waits as usual.
  const bool covered = world.ScreenCovered();
  textures_.ResolveFinished(covered ? kCoveredPictureMs : kBackgroundPictureMs);
  // While misses are deferred the drawing methods skip a picture whose texture comes back null, so
  // the first pass runs to its end and the missing ones are known together.
  textures_.SetDeferMisses(true);
  textures_.SetStandIns(covered);
  const auto start = std::chrono::steady_clock::now();
  DrawScene(world);
  textures_.SetDeferMisses(false);
  textures_.SetStandIns(false);
  // A covered frame stops after its single pass, whatever is still missing.
  if (!covered && textures_.neededCount() > 0) {
    const auto t0 = std::chrono::steady_clock::now();
    const size_t n = textures_.neededCount();
    textures_.ResolveNeeded();
    const auto t1 = std::chrono::steady_clock::now();
    // The second pass clears and repaints the whole output, so the counts of the first would
    // otherwise be added to it.
    stats_ = {};
    DrawScene(world);
    auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    spdlog::debug("Decoded {} pictures in {:.1f} ms (after a first pass of {:.1f} ms), drew in {:.1f} ms", n, ms(t0, t1), ms(start, t0),
                  ms(t1, std::chrono::steady_clock::now()));
  }
  // By the device's contract the drawing is on the output once this returns, so the text's frame
  // ends with no drawing still waiting on its textures.
  device_.Finish();
  text_.EndFrame();
}

void Renderer::DrawScene(World& world) {
  // batchTexture_ still holds the last texture of the previous pass, so the batch state starts
  // afresh here.
  batchTexture_ = nullptr;
  vertices_.clear();
  indices_.clear();
  device_.SetClip(nullptr);
  SDL_Color bars = ToSdl(kLetterbox);
  bars.a = 255;
  device_.Clear(bars);

  // Set directly and not through SetClip: the device was just given no clip, and SetClip would
  // skip the call if clip_ happened to hold this same rectangle.
  clip_ = {viewport_.x, viewport_.y, viewport_.width, viewport_.height};
  device_.SetClip(&clip_);
  Camera* cam = Camera::main();
  SDL_Color sky = ToSdl(cam ? cam->backgroundColor : kDefaultSky);
  // Forced opaque, so a camera colour with a lower alpha does not let the bar colour through.
  sky.a = 255;
  device_.FillRect({static_cast<float>(clip_.x), static_cast<float>(clip_.y), static_cast<float>(clip_.w), static_cast<float>(clip_.h)}, sky);

  DrawWorldPass(world, cam);
  for (Canvas* c : CanvasesInDrawOrder(world)) {
    // The canvas follows the screen's shape (a resized window changes it).
    c->transform().SetRootSize(viewport_.canvasSize);
    DrawCanvas(*c->gameObject());
  }
  // The last batch has to go out while its clip is still set on the device.
  Flush();
  device_.SetClip(nullptr);
}

// ----- world space -----

void Renderer::DrawWorldPass(World& world, Camera* cam) {
  // Without a main camera the scenes' sprites and meshes are left out, but the canvases are still
  // drawn.
  if (!cam) return;
  const float size = cam->orthographicSize > 0 ? cam->orthographicSize : 5.0f;
  // orthographicSize is half the visible height: a viewport 1920 pixels high at size 5 gives 192
  // pixels per unit.
  const float ppu = viewport_.height / (2 * size);
  const Vec2 c = viewport_.Center();
  // Read from right to left: world to camera space, then scaled to pixels with y turned over
  // (output y grows downwards) and moved to the viewport's centre.
  const Affine2D view = Affine2D{ppu, 0, 0, -ppu, c.x, c.y} * cam->transform().WorldMatrix().Inverse();

  // Exactly one of sprite and mesh is set, and it decides how the item is drawn.
  struct Item {
    int order;
    size_t seq;
    SpriteRenderer* sprite;
    IMeshProvider* mesh;
    GameObject* node;
  };
  std::vector<Item> items;
  size_t seq = 0;
  // A std::function because the lambda calls itself. An inactive or destroyed node hides its whole
  // subtree; parents are listed before their children.
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (!g.activeSelf() || g.IsDestroyed()) return;
    if (g.GetComponent<Canvas>()) return;  // UI trees draw in the canvas pass
    for (auto& comp : g.components()) {
      if (!comp->enabled() || comp->IsDestroyed()) continue;
      if (auto* sr = ComponentAs<SpriteRenderer>(comp.get())) items.push_back({sr->sortingOrder, seq++, sr, nullptr, &g});
      else if (auto* mp = ComponentAs<IMeshProvider>(comp.get())) items.push_back({mp->MeshSortingOrder(), seq++, nullptr, mp, &g});
    }
    for (auto& ch : g.children()) walk(*ch);
  };
  for (Scene* s : world.LoadedScenes())
    for (GameObject* r : s->GetRootGameObjects()) walk(*r);
  // Stable, so items of equal order keep the order of the walk and later nodes lie on top.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  for (auto& it : items) {
    const Affine2D m = view * it.node->transform().WorldMatrix();
    if (it.sprite) DrawSpriteRenderer(*it.sprite, m);
    else DrawMeshes(*it.mesh, m, Color::White());
  }
}

void Renderer::DrawSpriteRenderer(SpriteRenderer& sr, const Affine2D& m) {
  // Also keeps a pixelsPerUnit of zero out of the divisions below.
  if (!sr.sprite || sr.color.a <= 0 || sr.pixelsPerUnit <= 0) return;
  Sprite& sp = *sr.sprite;
  const float w = sp.width / sr.pixelsPerUnit, h = sp.height / sr.pixelsPerUnit;
  // Output pixels per picture pixel: 192 pixels per unit and 100 picture pixels per unit ask for a
  // texture at 1.92 times the size.
  const float scale = PixelScale(m) / sr.pixelsPerUnit;
  DeviceTexture* tex = textures_.Get(sp, scale);
  if (!tex) return;
  Rect uv{0, 0, 1, 1};
  // A flip is a uv that starts at 1 and runs backwards. TryCopy turns the negative size into a
  // device flip; triangles simply sample in reverse.
  if (sr.flipX) uv = {1, uv.y, -1, uv.height};
  if (sr.flipY) uv = {uv.x, 1, uv.width, -1};
  Use(tex);
  Quad(m, {-w / 2, -h / 2, w, h}, uv, ToSdl(sr.color));
}

// Serves both passes: world meshes come with a white tint, canvas meshes with that of their
// button, if any.
void Renderer::DrawMeshes(IMeshProvider& provider, const Affine2D& m, Color tint) {
  std::vector<MeshBatch> batches;
  provider.CollectMeshes(batches);
  for (auto& b : batches) {
    // An index count that is not a multiple of three would shift the triangles of the batches that
    // follow.
    if (b.vertices.empty() || b.indices.size() % 3 != 0) continue;
    if (b.sprite) {
      // Limbs turn and grow as they move: every size held for a moment would get a texture of
      // its own, which the filtered triangles do not need.
      DeviceTexture* tex = textures_.Get(*b.sprite, std::max(MeshTexelScale(b, m), 0.05f), false);
      if (!tex) continue;
      Use(tex);
    } else {
      // Triangles of colour alone (glows, rays).
      Use(nullptr);
    }
    // Taken after Use, which may flush and empty vertices_; a base read earlier could point past
    // the new batch.
    const int base = static_cast<int>(vertices_.size());
    const int count = static_cast<int>(b.vertices.size());
    for (auto& v : b.vertices) Vertex(m, v.position, v.uv, ToSdl(v.color * tint));
    // A bad index is pulled back to this mesh's own vertices, so it can reach neither another
    // mesh's nor memory outside the batch.
    for (int i : b.indices) indices_.push_back(base + std::clamp(i, 0, count - 1));
  }
}

// ----- canvases -----

void Renderer::DrawCanvas(GameObject& canvasNode) {
  // The keys are plain pointers to graphics, so entries are not carried over to another canvas or
  // frame, where the graphic may be gone.
  buttonTints_.clear();
  const Affine2D m = viewport_.CanvasMatrix() * canvasNode.transform().WorldMatrix();
  const SDL_Rect vp{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
  DrawUiNode(canvasNode, m, vp);
}

// Draws the node, then its children over it. The clip is passed by value, so a mask narrows it for
// its own subtree and not for its siblings.
void Renderer::DrawUiNode(GameObject& node, const Affine2D& px, SDL_Rect clip) {
  Affine2D m = px;
  if (auto* button = node.GetComponent<Button>(); button && button->enabled()) {
    // The tint is looked up when the graphic is drawn, so it reaches a target on this node or one
    // that comes later in the walk.
    Graphic* target = button->targetGraphic ? button->targetGraphic : node.GetComponent<Graphic>();
    Color tint = button->normalColor;
    // Being disabled wins over being pressed.
    if (!button->interactable) tint = button->disabledColor;
    else if (button->pressed()) tint = button->pressedColor;
    if (target) buttonTints_[target] = tint;
    // Pressed look: the whole button shrinks about its pivot while held.
    if (button->pressed() && button->interactable) m = m * Affine2D::TRS({0, 0}, 0, {button->pressedScale, button->pressedScale});
  }
  if (auto* mask = node.GetComponent<RectMask>(); mask && mask->enabled() && node.transform().isRect()) {
    // Intersecting with the inherited clip means nested masks can only narrow it. The bounds use
    // m, so a pressed button's mask shrinks with it.
    clip = Intersect(clip, PixelBounds(m, node.transform().LocalRect()));
    if (clip.w <= 0 || clip.h <= 0) return;
  }
  for (auto& comp : node.components()) {
    if (!comp->enabled() || comp->IsDestroyed()) continue;
    Component* c = comp.get();
    auto* g = ComponentAs<Graphic>(c);
    auto* mesh = ComponentAs<IMeshProvider>(c);
    if (!g && !mesh) continue;
    // Set for each component, since nodes drawn before may have left another clip; the call costs
    // little when nothing changes.
    SetClip(clip);
    Color tint = Color::White();
    if (g)
      if (auto it = buttonTints_.find(g); it != buttonTints_.end()) tint = it->second;
    if (auto* img = ComponentAs<Image>(c)) DrawImage(*img, m, tint);
    else if (auto* label = ComponentAs<Text>(c)) DrawLabel(*label, m, tint);
    else if (mesh) DrawMeshes(*mesh, m, tint);
  }
  for (auto& ch : node.children()) {
    if (!ch->activeSelf() || ch->IsDestroyed()) continue;
    DrawUiNode(*ch, m * ch->transform().LocalMatrix(), clip);
  }
}

void Renderer::DrawImage(Image& image, const Affine2D& m, Color tint) {
  const Color color = image.color * tint;
  if (color.a <= 0.002f) return;
  const SDL_Color col = ToSdl(color);
  Rect r = image.transform().LocalRect();
  if (r.width <= 0 || r.height <= 0) return;
  const Vec2 ls = m.LossyScale();
  // No picture: a plain rectangle of the colour (it still fills).
  Sprite blank;
  // Only gives sp something to refer to; no texture is asked for it, as the branches that do so
  // need image.sprite.
  blank.width = blank.height = 1;
  Sprite& sp = image.sprite ? *image.sprite : blank;
  const float sw = static_cast<float>(std::max(sp.width, 1)), sh = static_cast<float>(std::max(sp.height, 1));

  if (image.type == Image::Type::Sliced && image.sprite) {
    float b[4];
    image.SlicedBorder(b);
    const float ppuMul = image.pixelsPerUnitMultiplier > 0 ? image.pixelsPerUnitMultiplier : 1;
    // The border comes as left, bottom, right, top in picture pixels. Dividing by the multiplier
    // turns it into canvas units: 40 at a multiplier of 2 covers 20.
    float l = b[0] / ppuMul, bo = b[1] / ppuMul, rt = b[2] / ppuMul, t = b[3] / ppuMul;
    // A panel smaller than its corners shrinks the corners rather than folding over.
    if (l + rt > r.width && l + rt > 0) { const float k = r.width / (l + rt); l *= k; rt *= k; }
    // Borders of 30 and 30 in a height of 40 are both scaled by 40 / 60 to 20, which leaves the
    // middle row empty.
    if (bo + t > r.height && bo + t > 0) { const float k = r.height / (bo + t); bo *= k; t *= k; }
    DeviceTexture* tex = textures_.Get(sp, std::max(ls.x, ls.y) / ppuMul);
    if (!tex) return;
    Use(tex);
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
    // The cuts in the picture use the original border, not the shrunken one, so a squeezed corner
    // still shows its whole picture.
    const float us[4] = {0, b[0] / sw, 1 - b[2] / sw, 1};
    const float vs[4] = {1, 1 - b[1] / sh, b[3] / sh, 0};  // texture v at each ys
    // Nine cells: the corners keep their proportions unless squeezed, the edges stretch one way
    // and the centre both. Cells without width or height are skipped.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          Quad(m, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, col);
    return;
  }

  // Changes r itself, so a partial fill below is measured on the fitted picture and not on the
  // node's full box.
  if (image.preserveAspect && image.sprite) r = FitAspect(r, sw / sh);
  if (image.sprite) {
    DeviceTexture* tex = textures_.Get(sp, std::max(r.width * ls.x / sw, r.height * ls.y / sh));
    if (!tex) return;
    Use(tex);
  } else {
    Use(nullptr);
  }
  // A Sliced image without a sprite also ends up here, as a plain rectangle.
  if (image.type != Image::Type::Filled) {
    Quad(m, r, {0, 0, 1, 1}, col);
    return;
  }
  const float fill = Clamp01(image.fillAmount);
  if (fill <= 0) return;
  // The picture is cropped, not squeezed, so the uv is cut along with the rectangle. At a fill of
  // 0.25, origin 1 shows the right quarter with u from 0.75 to 1.
  if (image.fillMethod == Image::FillMethod::Horizontal) {
    if (image.fillOrigin == 1)
      Quad(m, {r.xMax() - r.width * fill, r.y, r.width * fill, r.height}, {1 - fill, 0, fill, 1}, col);
    else
      Quad(m, {r.x, r.y, r.width * fill, r.height}, {0, 0, fill, 1}, col);
    return;
  }
  // v grows downwards, so at 0.25 the default origin shows the bottom quarter with v from 0.75 to
  // 1.
  if (image.fillMethod == Image::FillMethod::Vertical) {
    if (image.fillOrigin == 1)
      Quad(m, {r.x, r.yMax() - r.height * fill, r.width, r.height * fill}, {0, 0, 1, fill}, col);
    else
      Quad(m, {r.x, r.y, r.width, r.height * fill}, {0, 1 - fill, 1, fill}, col);
    return;
  }
  // Radial 360: a fan from the centre, starting at the origin side (bottom, right, top, left).
  static const float kStart[4] = {-90, 0, 90, 180};
  const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
  // Angles run anticlockwise, so a clockwise fill is negative: half a turn clockwise from the top
  // goes from 90 to -90.
  const float sweep = 360 * fill * (image.fillClockwise ? -1 : 1);
  const Vec2 c = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  std::vector<float> angles;
  // Steps of at most 6 degrees, and no fewer than two: a fill of 0.25 takes 90 / 6 = 15.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 6)));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * i / steps);
  // Corners inside the sweep keep the outline exact.
  const float cornerA = std::atan2(hh, hw) * kRad2Deg;
  // The sweep may lie anywhere from -450 to 540 degrees, so each corner is tried at several whole
  // turns. The strict comparisons leave out the two ends, which are already in the list.
  for (float base : {cornerA, 180 - cornerA, 180 + cornerA, 360 - cornerA})
    for (float k = -720; k <= 720; k += 360) {
      const float a = base + k;
      if ((sweep < 0 && a < start && a > start + sweep) || (sweep > 0 && a > start && a < start + sweep)) angles.push_back(a);
    }
  std::sort(angles.begin(), angles.end());
  // The fan joins neighbours in the list, so a clockwise sweep needs falling angles to begin at
  // its start.
  if (sweep < 0) std::reverse(angles.begin(), angles.end());
  // Follows a ray from the centre to whichever side it meets first; 1e30 stands for a side it runs
  // parallel to. With half sizes of 100 and 50, 45 degrees meets the top after 70.7, at (50, 50)
  // from the centre.
  auto edgePoint = [&](float deg) {
    const float dx = std::cos(deg * kDeg2Rad), dy = std::sin(deg * kDeg2Rad);
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return Vec2{c.x + dx * t, c.y + dy * t};
  };
  auto uvOf = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}; };
  // The fan goes straight into the batch chosen by Use above. Nothing flushes before the loop
  // ends, so the indices in centre and prev stay valid.
  const int centre = Vertex(m, c, uvOf(c), col);
  int prev = -1;
  for (float a : angles) {
    const Vec2 p = edgePoint(a);
    const int v = Vertex(m, p, uvOf(p), col);
    if (prev >= 0) indices_.insert(indices_.end(), {centre, prev, v});
    prev = v;
  }
}

void Renderer::DrawLabel(Text& label, const Affine2D& m, Color tint) {
  const Color color = label.color * tint;
  if (label.text.empty() || color.a <= 0.002f) return;
  const Rect r = label.transform().LocalRect();
  float ppu = PixelScale(m);
  // Labels at the canvas's own scale render exactly; scaled ones (pops, punches) reuse a step.
  if (std::fabs(ppu - viewport_.scale) > 1e-3f) ppu = TextureCache::BucketScale(ppu);
  else ppu = viewport_.scale;
  const LabelTexture tex = text_.Render(label, ppu, {r.width, r.height});
  if (!tex.texture) return;
  // Back from pixels to canvas units with the scale used for rendering: 300 pixels at 1.5 make 200
  // units. If that scale was a step, the quad stretches the texture to the true size.
  const float bw = tex.texture->width / ppu, bh = tex.texture->height / ppu;
  const int align = static_cast<int>(label.alignment);
  // The alignment counts through a 3 x 3 grid row by row: 5 gives 5 % 3 = 2, the right edge, and 5
  // / 3 = 1, the middle row. Text larger than its box sticks out on the sides away from its
  // alignment, or on both when centred.
  const float ax = (align % 3) * 0.5f, ay = (align / 3) * 0.5f;
  const float x0 = r.x + (r.width - bw) * ax;
  const float top = r.yMax() - (r.height - bh) * ay;
  // A texture that is not tintable takes only the button's tint and the combined alpha, without
  // the label's own colour.
  const Color vc = tex.tintable ? color : Color{tint.r, tint.g, tint.b, color.a};
  Use(tex.texture);
  Quad(m, {x0, top - bh, bw, bh}, {0, 0, 1, 1}, ToSdl(vc));
}

}  // namespace Tavoro
