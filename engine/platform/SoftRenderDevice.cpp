#include "engine/platform/SoftRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/platform/Cores.h"

namespace Tavoro {

namespace {
// The memory of a large picture (a place, full-screen), kept a moment after its texture goes:
// the next screen's place is mostly of the same size and takes it over. Fresh memory of that size
// cost the worker reading the picture back from the disk some three thousand page faults (7 ms,
// more than the reading itself), and giving it back cost the frame that let the texture go 1 to
// 2 ms. At most a place or so waits, for half a second of frames at most: a screen changes
// behind its cover within a few frames.
class LargeBlocks {
 public:
  static constexpr size_t kFrom = size_t{4} << 20;
  static void* Take(size_t bytes) {
    if (Pool* pool = Live()) {
      std::lock_guard lock(pool->mutex);
      // The same size, else a reserved block up to half as large again.
      auto best = pool->kept.end();
      for (auto it = pool->kept.begin(); it != pool->kept.end(); ++it) {
        if (it->bytes == bytes) {
          best = it;
          break;
        }
        if (it->reserved && it->bytes > bytes && it->bytes <= bytes + bytes / 2) best = it;
      }
      if (best != pool->kept.end()) {
        void* p = best->memory;
        pool->held -= best->bytes;
        if (best->bytes != bytes) pool->larger[p] = best->bytes;
        pool->kept.erase(best);
        return p;
      }
    }
    return ::operator new(bytes);
  }
  // Memory for the first place of the run, its pages made ready ahead: fresh memory costs the
  // worker that reads a place back a page fault every 4 KB (7 ms and more for a place on a
  // virtual machine), and the first screen's frame waits for it. Let go like any block if unused.
  static void Reserve(size_t bytes) {
    auto* p = static_cast<volatile char*>(static_cast<char*>(::operator new(bytes)));
    for (size_t i = 0; i < bytes; i += 4096) p[i] = 0;
    Give(const_cast<char*>(p), bytes, true);
  }
  // Sizes worth reserving: those that pictures take from the pool and that it can hold.
  static bool Reservable(size_t bytes) { return bytes >= kFrom && bytes <= kHeldBytes; }
  static void Give(void* p, size_t bytes, bool reserved = false) {
    std::vector<void*> freed;
    if (Pool* pool = Live()) {
      std::lock_guard lock(pool->mutex);
      if (auto it = pool->larger.find(p); it != pool->larger.end()) {
        bytes = it->second;
        pool->larger.erase(it);
      }
      if (bytes <= kHeldBytes) {
        // The longest kept make room.
        while (!pool->kept.empty() && pool->held + bytes > kHeldBytes) freed.push_back(pool->TakeOldest());
        pool->kept.push_back({p, bytes, pool->frame, reserved});
        pool->held += bytes;
        p = nullptr;
      }
    }
    if (p) ::operator delete(p);
    for (void* q : freed) ::operator delete(q);
  }
  // A frame was painted: lets go of the blocks kept longer than their moment.
  static void Trim() {
    std::vector<void*> freed;
    if (Pool* pool = Live()) {
      std::lock_guard lock(pool->mutex);
      ++pool->frame;
      while (!pool->kept.empty() && pool->frame - pool->kept.front().since > kKeptFrames) freed.push_back(pool->TakeOldest());
    }
    for (void* q : freed) ::operator delete(q);
  }

 private:
  static constexpr size_t kHeldBytes = size_t{12} << 20;
  static constexpr long kKeptFrames = 30;
  struct Block {
    void* memory;
    size_t bytes;
    long since;  // the frame it was let go in
    bool reserved;  // made ahead of need, for the first large picture to come
  };
  struct Pool {
    std::mutex mutex;
    std::vector<Block> kept;  // oldest first
    std::unordered_map<void*, size_t> larger;  // blocks handed out for less than their size
    size_t held = 0;
    long frame = 0;
    void* TakeOldest() {
      void* p = kept.front().memory;
      held -= kept.front().bytes;
      kept.erase(kept.begin());
      return p;
    }
    ~Pool() {
      for (const Block& b : kept) ::operator delete(b.memory);
      gone = true;
    }
  };
  // Textures let go after the pool at exit free their memory at once.
  static inline bool gone = false;
  static Pool* Live() {
    static Pool pool;
    return gone ? nullptr : &pool;
  }
};

// Leaves new elements unset when a vector grows: a texture's pixels are all written as it is
// made, and clearing a screenful first was a pass over memory of its own.
template <class T>
struct Unset : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Unset<U>;
  };
  Unset() = default;
  template <class U>
  Unset(const Unset<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  T* allocate(size_t n) {
    return n * sizeof(T) >= LargeBlocks::kFrom ? static_cast<T*>(LargeBlocks::Take(n * sizeof(T))) : std::allocator<T>::allocate(n);
  }
  void deallocate(T* p, size_t n) {
    if (n * sizeof(T) >= LargeBlocks::kFrom) LargeBlocks::Give(p, n * sizeof(T));
    else std::allocator<T>::deallocate(p, n);
  }
};
using TexelVector = std::vector<uint32_t, Unset<uint32_t>>;
}  // namespace

struct SoftRenderDevice::Texture final : DeviceTexture {
  TexelVector pixels;  // premultiplied ARGB, width * height; one pixel when uniform
  uint64_t serial = 0;           // never reused, unlike the address
  // Every pixel the same (dimmers, fades, plain panels): any sample of it is that pixel, so it
  // is drawn as a fill and keeps one pixel instead of a screenful.
  bool uniform = false;
  // The texels that are not clear ({} when none is): pictures cut from art have clear margins,
  // which a drawing need not sample.
  SDL_Rect content{};
  // The largest rectangle of opaque texels ({} when small): a tile with rounded corners hides
  // what is under its middle as surely as a square one.
  SDL_Rect solid{};
  // Source rectangles drawn from it before, and whether each is of one colour: a nine-slice
  // panel's stretched middle usually is, and then it is drawn as a fill. Or else of one colour
  // along each row (a middle over a gradient running down): then each row is.
  struct Part {
    SDL_Rect rect;
    bool uniform;
    uint32_t pixel;
    bool rowsUniform;
  };
  mutable std::vector<Part> parts;
  // The pixels with a border of one texel copying the edge beside it, made when triangles first
  // draw the picture: a filtered sample that reaches one texel past an edge then reads what a
  // sample clamped to the edge gives (blending a texel with itself leaves it as it is), so the
  // samples along a turned limb's edges go through the vector loop with those inside.
  mutable TexelVector padded;
  const uint32_t* PaddedOrigin() const { return padded.data() + width + 3; }
  void Pad() const {
    const size_t w = static_cast<size_t>(width);
    padded.resize((w + 2) * (height + 2));
    for (int y = -1; y <= height; ++y) {
      const uint32_t* row = pixels.data() + std::clamp(y, 0, height - 1) * w;
      uint32_t* out = padded.data() + (y + 1) * (w + 2);
      out[0] = row[0];
      std::memcpy(out + 1, row, sizeof(uint32_t) * w);
      out[w + 1] = row[w - 1];
    }
  }
};

struct SoftRenderDevice::Command {
  enum Kind : uint8_t { kFill, kCopy, kTriangles };
  Kind kind = kFill;
  bool blend = true;
  bool covers = false;  // every pixel of `box` ends up opaque whatever was under it
  SDL_Rect box{};       // the output pixels it may change (within the clip and the output)
  SDL_Rect solid{};     // output pixels it leaves opaque whatever was under them (all of `box` when it covers)
  uint32_t color = 0;   // fill: premultiplied colour; copy: straight ARGB tint
  const Texture* texture = nullptr;
  // Copy: texel coordinate of a pixel's centre is u0 + x * du (v likewise); the source rectangle
  // bounds every sample, so a nine-slice piece never reads its neighbour.
  double u0 = 0, du = 1, v0 = 0, dv = 1;
  SDL_Rect src{};
  bool exact = false;  // one texel per pixel on whole-pixel offsets
  bool rowsUniform = false;  // every row of the source rectangle is of one colour
  // Triangles.
  size_t firstTriangle = 0, triangleCount = 0;
  ScaledCopy* scaled = nullptr;  // a scaled copy kept from earlier frames (set at Finish)
};

// A scaled copy's source pixels as drawn (scaled, tinted, before blending), kept while the same
// drawing repeats: a still picture repainted because something under it moves costs a blend.
struct SoftRenderDevice::ScaledCopy {
  std::vector<uint32_t> pixels;  // box.w * box.h
  std::vector<uint8_t> made;     // per row
  long frame = 0;                // last frame drawn
};

struct SoftRenderDevice::Triangle {
  float ea[3], eb[3], ec[3];  // edge functions, >= 0 inside
  bool edgeIncludes[3];       // horizontal edges: whether a centre exactly on them is inside
  // Planes: value at pixel centre (x + 0.5, y + 0.5) is base + dx * x + dy * y.
  float u[3], v[3];           // texel units, already shifted for bilinear sampling
  float col[4][3] = {};       // a, r, g, b (0..255)
  bool flat = false;          // one tint for the whole triangle
  uint32_t flatTint = 0xFFFFFFFF;
  SDL_Rect box{};
  float px[3], py[3];  // the corners
};

namespace {

constexpr int kBandRows = 48;
constexpr int kTileColumns = 128;  // turned pictures are painted in columns this wide
// Scaled copies smaller than this are cheap to redo; all kept ones together stay under the budget.
// A full board's tiles, scaled to their cells, are far larger together.
constexpr long kMinKeptPixels = 1024;
constexpr size_t kMaxKeptBytes = size_t{16} << 20;
// Pictures drawn by triangles up to this size keep a padded copy of their texels.
constexpr long kMaxPaddedTexels = 256 * 1024;

inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
// The vector loops round the same way in one multiply: for t = x + 128 with x up to 255 * 255,
// (t + (t >> 8)) >> 8 == (t * 257) >> 16, the high half of a 16-bit product.

// All four channels times f / 255, two lanes at a time.
inline uint32_t Scale(uint32_t p, uint32_t f) {
  uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Premultiplied source over destination.
inline uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  return src + Scale(dst, 255 - a);
}

#if defined(__SSE2__)
// Four premultiplied pixels over four others; the same arithmetic as Over, lane by lane.
inline __m128i Over4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i ia = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF));
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, ia), c128);
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
  };
  const __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
  return _mm_add_epi8(src, _mm_packus_epi16(lo, hi));
}
#endif

// d[i] = Over(s[i], d[i]): runs of opaque or clear pixels cost a store or nothing.
void BlendSpanSse2(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alpha), alpha)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(src, dst));
  }
#endif
  for (; i < n; ++i) d[i] = Over(s[i], d[i]);
}

// d[i] = Over(colour, d[i]).
void BlendSpanConstSse2(uint32_t* d, uint32_t colour, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i src = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) {
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(src, dst));
  }
#endif
  for (; i < n; ++i) d[i] = Over(colour, d[i]);
}

#if defined(__x86_64__) && defined(__GNUC__)
// A mask of the first `lanes` of eight 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i FirstLanes(int lanes) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(lanes), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight premultiplied pixels over eight others; Over4's arithmetic, lane by lane.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i src, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256(), c128 = _mm256_set1_epi16(128), c255 = _mm256_set1_epi16(255);
  const __m256i s16lo = _mm256_unpacklo_epi8(src, zero), s16hi = _mm256_unpackhi_epi8(src, zero);
  const __m256i iaLo = _mm256_sub_epi16(c255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16lo, 0xFF), 0xFF));
  const __m256i iaHi = _mm256_sub_epi16(c255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16hi, 0xFF), 0xFF));
  __m256i tLo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), iaLo), c128);
  __m256i tHi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), iaHi), c128);
  tLo = _mm256_mulhi_epu16(tLo, _mm256_set1_epi16(257));
  tHi = _mm256_mulhi_epu16(tHi, _mm256_set1_epi16(257));
  return _mm256_add_epi8(src, _mm256_packus_epi16(tLo, tHi));
}

__attribute__((target("avx2"))) void BlendSpanAvx2(uint32_t* d, const uint32_t* s, int n) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, alpha), alpha)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(src, zero)) == -1) continue;
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Over8(src, dst));
  }
  if (i < n) {
    // The last few under a mask: what lies past the end is neither read nor written.
    const __m256i mask = FirstLanes(n - i);
    const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
    const __m256i dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, Over8(src, dst));
  }
}

__attribute__((target("avx2"))) void BlendSpanConstAvx2(uint32_t* d, uint32_t colour, int n) {
  const __m256i src = _mm256_set1_epi32(static_cast<int>(colour));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Over8(src, dst));
  }
  if (i < n) {
    const __m256i mask = FirstLanes(n - i);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, Over8(src, _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask)));
  }
}
#endif

// Source pixels are made a chunk at a time, then copied or blended in one go.
constexpr int kChunk = 256;

// A straight-alpha tint as premultiplied factors: alpha, and colour times alpha.
struct Tint {
  uint32_t a = 255, r = 255, g = 255, b = 255;
  uint32_t packed = 0xFFFFFFFFu;  // the factors as one premultiplied pixel
  bool identity = true;
  bool uniform = true;  // r == g == b == a: one Scale does it
  static Tint Of(uint32_t argb) {
    Tint t;
    t.a = argb >> 24;
    t.r = Div255(((argb >> 16) & 255) * t.a);
    t.g = Div255(((argb >> 8) & 255) * t.a);
    t.b = Div255((argb & 255) * t.a);
    t.identity = argb == 0xFFFFFFFFu;
    t.uniform = t.r == t.a && t.g == t.a && t.b == t.a;
    t.packed = (t.a << 24) | (t.r << 16) | (t.g << 8) | t.b;
    return t;
  }
  uint32_t Apply(uint32_t p) const {
    if (identity || p == 0) return p;
    if (uniform) return Scale(p, a);
    // White at some coverage (every label's glyphs): the tint itself at that coverage.
    const uint32_t pa = p >> 24;
    if (p == pa * 0x01010101u) return Scale(packed, pa);
    return (Div255((p >> 24) * a) << 24) | (Div255(((p >> 16) & 255) * r) << 16) | (Div255(((p >> 8) & 255) * g) << 8) | Div255((p & 255) * b);
  }
};

inline uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  return (a << 24) | (Div255(((p >> 16) & 255) * a) << 16) | (Div255(((p >> 8) & 255) * a) << 8) | Div255((p & 255) * a);
}

inline uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

inline uint32_t Lerp(uint32_t p, uint32_t q, uint32_t f) {  // f in 0..256
  const uint32_t nf = 256 - f;
  const uint32_t rb = (((p & 0x00FF00FFu) * nf + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * nf + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// llround for the values the rasteriser rounds: floats scaled by 65536 (or clamped to a few
// million), whose halves are exact in a double, so adding a half and truncating is exact.
inline int64_t RoundHalfAway(double x) { return static_cast<int64_t>(x + (x < 0 ? -0.5 : 0.5)); }

// The i in [0, n) for which lo <= a + i * d < hi, an interval since the value is linear in i:
// worked out in whole numbers, exactly, as the callers step their coordinates.
inline void LinearRun(int64_t a, int64_t d, int64_t lo, int64_t hi, int n, int& first, int& end) {
  // Floor and ceiling of p / q for q > 0.
  auto floorDiv = [](int64_t p, int64_t q) { return p >= 0 ? p / q : -((-p + q - 1) / q); };
  auto ceilDiv = [](int64_t p, int64_t q) { return p >= 0 ? (p + q - 1) / q : -(-p / q); };
  int64_t f = 0, e = 0;
  if (d == 0) {
    e = a >= lo && a < hi ? n : 0;
  } else if (d > 0) {
    f = ceilDiv(lo - a, d);  // the first at or over lo
    e = ceilDiv(hi - a, d);  // the first at or over hi
  } else {
    f = floorDiv(a - hi, -d) + 1;  // the first under hi
    e = floorDiv(a - lo, -d) + 1;  // the first under lo
  }
  first = static_cast<int>(std::clamp<int64_t>(f, 0, n));
  end = static_cast<int>(std::clamp<int64_t>(e, first, n));
}

// Bilinear samples along a line of texels whose every sample has its right and lower neighbours
// inside the texture (16.16 coordinates, already shifted by half a texel), the same arithmetic
// as Lerp lane by lane. Flat colour, where all four texels agree, is that texel as it is.
using SampleLineFn = void (*)(const uint32_t* px, ptrdiff_t stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out);

void SampleLineSse2(const uint32_t* px, ptrdiff_t stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), low8 = _mm_set1_epi32(0xFF);
  auto lerp = [&](__m128i p, __m128i q, __m128i f) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(c256, f)), _mm_mullo_epi16(q, f)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const uint32_t* r[4];
    int32_t uu[4], vv[4];
    for (int j = 0; j < 4; ++j, u += du, v += dv) {
      uu[j] = u;
      vv[j] = v;
      r[j] = px + static_cast<ptrdiff_t>(v >> 16) * stride + (u >> 16);
    }
    const __m128i a = _mm_set_epi32(static_cast<int>(r[3][0]), static_cast<int>(r[2][0]), static_cast<int>(r[1][0]), static_cast<int>(r[0][0]));
    const __m128i b = _mm_set_epi32(static_cast<int>(r[3][1]), static_cast<int>(r[2][1]), static_cast<int>(r[1][1]), static_cast<int>(r[0][1]));
    const __m128i c = _mm_set_epi32(static_cast<int>(r[3][stride]), static_cast<int>(r[2][stride]), static_cast<int>(r[1][stride]),
                                    static_cast<int>(r[0][stride]));
    const __m128i d = _mm_set_epi32(static_cast<int>(r[3][stride + 1]), static_cast<int>(r[2][stride + 1]),
                                    static_cast<int>(r[1][stride + 1]), static_cast<int>(r[0][stride + 1]));
    const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(a, b), _mm_cmpeq_epi32(a, c)), _mm_cmpeq_epi32(a, d));
    if (_mm_movemask_epi8(same) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
      continue;
    }
    // Weights, one per pixel, spread over its four channels.
    __m128i fx = _mm_and_si128(_mm_srli_epi32(_mm_set_epi32(uu[3], uu[2], uu[1], uu[0]), 8), low8);
    __m128i fy = _mm_and_si128(_mm_srli_epi32(_mm_set_epi32(vv[3], vv[2], vv[1], vv[0]), 8), low8);
    fx = _mm_or_si128(fx, _mm_slli_epi32(fx, 16));
    fy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
    const __m128i wxLo = _mm_unpacklo_epi32(fx, fx), wxHi = _mm_unpackhi_epi32(fx, fx);
    const __m128i wyLo = _mm_unpacklo_epi32(fy, fy), wyHi = _mm_unpackhi_epi32(fy, fy);
    const __m128i lo = lerp(lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wxLo),
                            lerp(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero), wxLo), wyLo);
    const __m128i hi = lerp(lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wxHi),
                            lerp(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero), wxHi), wyHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i, u += du, v += dv) {
    const uint32_t* r0 = px + static_cast<ptrdiff_t>(v >> 16) * stride + (u >> 16);
    const uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
    out[i] = Lerp(Lerp(r0[0], r0[1], fx), Lerp(r0[stride], r0[stride + 1], fx), fy);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVORO_SOFT_AVX2 1
__attribute__((target("avx2"))) inline __m256i Lerp16x16(__m256i p, __m256i q, __m256i f) {
  const __m256i c256 = _mm256_set1_epi16(256);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p, _mm256_sub_epi16(c256, f)), _mm256_mullo_epi16(q, f)), 8);
}

// Whether all four texels of each of eight samples agree (flat colour, no filtering needed).
__attribute__((target("avx2"))) inline bool Flat8(__m256i a, __m256i b, __m256i c, __m256i d) {
  const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(a, b), _mm256_cmpeq_epi32(a, c)), _mm256_cmpeq_epi32(a, d));
  return _mm256_movemask_epi8(same) == -1;
}

// Eight bilinear samples from their top-left, top-right, bottom-left and bottom-right texels and
// their weights spread to each channel (the unpacked low and high halves of the register).
__attribute__((target("avx2"))) inline __m256i Bilinear8(__m256i a, __m256i b, __m256i c, __m256i d, __m256i wxLo, __m256i wxHi, __m256i wyLo,
                                                         __m256i wyHi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = Lerp16x16(Lerp16x16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wxLo),
                               Lerp16x16(_mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(d, zero), wxLo), wyLo);
  const __m256i hi = Lerp16x16(Lerp16x16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wxHi),
                               Lerp16x16(_mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(d, zero), wxHi), wyHi);
  return _mm256_packus_epi16(lo, hi);
}

// Eight bilinear samples from (u0, v0) on, each step duStep / dvStep further (SampleLine's), as
// `lanes` of them (fewer than eight at a row's end) are stored under a mask, their texels read
// where the last real one's lie.
__attribute__((target("avx2"))) inline void SampleBlock8(const int* base, const int* below, __m256i strideV, __m256i duStep, __m256i dvStep,
                                                         int32_t u0, int32_t v0, int lanes, uint32_t* to) {
  const __m256i low8 = _mm256_set1_epi32(0xFF);
  const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(u0), duStep), vv = _mm256_add_epi32(_mm256_set1_epi32(v0), dvStep);
  // Each texel with its right neighbour in one load, which beats a gather on the processors
  // measured; then the pairs are parted into left and right texels.
  alignas(32) int32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                     _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), strideV), _mm256_srai_epi32(uu, 16)));
  for (int j = lanes; j < 8; ++j) at[j] = at[lanes - 1];
  auto pair = [](const int* p) {
    long long q;
    std::memcpy(&q, p, sizeof q);
    return q;
  };
  const __m256 top0 = _mm256_castsi256_ps(_mm256_set_epi64x(pair(base + at[5]), pair(base + at[4]), pair(base + at[1]), pair(base + at[0])));
  const __m256 top1 = _mm256_castsi256_ps(_mm256_set_epi64x(pair(base + at[7]), pair(base + at[6]), pair(base + at[3]), pair(base + at[2])));
  const __m256 bot0 = _mm256_castsi256_ps(_mm256_set_epi64x(pair(below + at[5]), pair(below + at[4]), pair(below + at[1]), pair(below + at[0])));
  const __m256 bot1 = _mm256_castsi256_ps(_mm256_set_epi64x(pair(below + at[7]), pair(below + at[6]), pair(below + at[3]), pair(below + at[2])));
  const __m256i a = _mm256_castps_si256(_mm256_shuffle_ps(top0, top1, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i b = _mm256_castps_si256(_mm256_shuffle_ps(top0, top1, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i c = _mm256_castps_si256(_mm256_shuffle_ps(bot0, bot1, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i d = _mm256_castps_si256(_mm256_shuffle_ps(bot0, bot1, _MM_SHUFFLE(3, 1, 3, 1)));
  __m256i result = a;
  if (!Flat8(a, b, c, d)) {
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), low8), fy = _mm256_and_si256(_mm256_srli_epi32(vv, 8), low8);
    fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
    // Unpacking works within each half of the register, the same way for pixels and weights.
    const __m256i wxLo = _mm256_unpacklo_epi32(fx, fx), wxHi = _mm256_unpackhi_epi32(fx, fx);
    const __m256i wyLo = _mm256_unpacklo_epi32(fy, fy), wyHi = _mm256_unpackhi_epi32(fy, fy);
    result = Bilinear8(a, b, c, d, wxLo, wxHi, wyLo, wyHi);
  }
  if (lanes == 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), result);
  else _mm256_maskstore_epi32(reinterpret_cast<int*>(to), FirstLanes(lanes), result);
}

__attribute__((target("avx2"))) void SampleLineAvx2(const uint32_t* px, ptrdiff_t stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                                                    uint32_t* out) {
  const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i duStep = _mm256_mullo_epi32(_mm256_set1_epi32(du), step), dvStep = _mm256_mullo_epi32(_mm256_set1_epi32(dv), step);
  const __m256i strideV = _mm256_set1_epi32(static_cast<int>(stride));
  const int* base = reinterpret_cast<const int*>(px);
  const int* below = reinterpret_cast<const int*>(px + stride);
  int i = 0;
  if (dv == 0 && du == 65536) {
    // A picture at its own size, not turned (a limb at rest): the samples' texels lie side by side
    // in two rows, and the weights are the same for all of them.
    const uint32_t* r0 = px + static_cast<ptrdiff_t>(v >> 16) * stride + (u >> 16);
    const uint32_t* r1 = r0 + stride;
    const __m256i wx = _mm256_set1_epi16(static_cast<short>((static_cast<uint32_t>(u) >> 8) & 0xFF));
    const __m256i wy = _mm256_set1_epi16(static_cast<short>((static_cast<uint32_t>(v) >> 8) & 0xFF));
    for (; i + 8 <= n; i += 8) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i)), b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i + 1));
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i)), d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i + 1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Flat8(a, b, c, d) ? a : Bilinear8(a, b, c, d, wx, wx, wy, wy));
    }
    u += i * du;
  }
  for (; i + 8 <= n; i += 8, u += 8 * du, v += 8 * dv) SampleBlock8(base, below, strideV, duStep, dvStep, u, v, 8, out + i);
  if (i < n) SampleBlock8(base, below, strideV, duStep, dvStep, u, v, n - i, out + i);
}
#endif


// p[i]'s channels times a tint's premultiplied factors (Tint::packed), each rounded as Div255:
// Tint::Apply's arithmetic for every kind of tint.
inline uint32_t TintPixel(uint32_t p, uint32_t factors) {
  return (Div255((p >> 24) * (factors >> 24)) << 24) | (Div255(((p >> 16) & 255) * ((factors >> 16) & 255)) << 16) |
         (Div255(((p >> 8) & 255) * ((factors >> 8) & 255)) << 8) | Div255((p & 255) * (factors & 255));
}

void TintSpanSse2(uint32_t* p, int n, uint32_t factors) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
  const __m128i f = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), zero);
  auto times = [&](__m128i x) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), c128);
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(times(_mm_unpacklo_epi8(s, zero)), times(_mm_unpackhi_epi8(s, zero))));
  }
#endif
  for (; i < n; ++i) p[i] = TintPixel(p[i], factors);
}

#if defined(TAVORO_SOFT_AVX2)
// 16-bit lanes times factors, rounded as Div255.
__attribute__((target("avx2"))) inline __m256i Times16x16(__m256i x, __m256i f) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, f), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) void TintSpanAvx2(uint32_t* p, int n, uint32_t factors) {
  const __m256i zero = _mm256_setzero_si256();
  // Two pixels' factors per half, as the unpacked pixels lie.
  const __m256i f = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(factors)), zero);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i),
                        _mm256_packus_epi16(Times16x16(_mm256_unpacklo_epi8(s, zero), f), Times16x16(_mm256_unpackhi_epi8(s, zero), f)));
  }
  for (; i < n; ++i) p[i] = TintPixel(p[i], factors);
}
#endif

// A colour gradient across a triangle without a picture, `n` pixels of row `yf` from column
// `x0`: each channel's plane (value, x and y steps) rounded to 0..255, the colour premultiplied
// by its alpha. The same arithmetic lane by lane in every form.
using GradientSpanFn = void (*)(const float (*col)[3], int x0, float yf, int n, uint32_t* out);

inline uint32_t GradientPixel(const float (*col)[3], float xf, float yf) {
  auto q = [&](int c) { return static_cast<uint32_t>(std::clamp(col[c][0] + col[c][1] * xf + col[c][2] * yf, 0.0f, 255.0f) + 0.5f); };
  const uint32_t a = q(0);
  return (a << 24) | (Div255(q(1) * a) << 16) | (Div255(q(2) * a) << 8) | Div255(q(3) * a);
}

void GradientSpanSse2(const float (*col)[3], int x0, float yf, int n, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f), step = _mm_setr_ps(0, 1, 2, 3);
  const __m128i c128 = _mm_set1_epi32(128);
  auto q = [&](int c, __m128 xf) {
    const __m128 v = _mm_add_ps(_mm_add_ps(_mm_set1_ps(col[c][0]), _mm_mul_ps(_mm_set1_ps(col[c][1]), xf)), _mm_mul_ps(_mm_set1_ps(col[c][2]), _mm_set1_ps(yf)));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(v, zero), top), half));
  };
  auto div255 = [&](__m128i x) {
    const __m128i t = _mm_add_epi32(x, c128);
    return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128 xf = _mm_add_ps(_mm_set1_ps(static_cast<float>(x0 + i)), step);
    const __m128i a = q(0, xf);
    // Both factors are under 256, so 16-bit products are whole.
    const __m128i r = div255(_mm_mullo_epi16(q(1, xf), a)), g = div255(_mm_mullo_epi16(q(2, xf), a)), b = div255(_mm_mullo_epi16(q(3, xf), a));
    const __m128i p = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(a, 24), _mm_slli_epi32(r, 16)), _mm_or_si128(_mm_slli_epi32(g, 8), b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
  }
#endif
  for (; i < n; ++i) out[i] = GradientPixel(col, static_cast<float>(x0 + i), yf);
}

#if defined(TAVORO_SOFT_AVX2)
__attribute__((target("avx2"))) inline __m256i GradientChannel(const float* plane, __m256 xf, float yf) {
  const __m256 v = _mm256_add_ps(_mm256_add_ps(_mm256_set1_ps(plane[0]), _mm256_mul_ps(_mm256_set1_ps(plane[1]), xf)),
                                 _mm256_mul_ps(_mm256_set1_ps(plane[2]), _mm256_set1_ps(yf)));
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
  const __m256i t = _mm256_add_epi32(x, _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

__attribute__((target("avx2"))) void GradientSpanAvx2(const float (*col)[3], int x0, float yf, int n, uint32_t* out) {
  const __m256 step = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
  // Each pixel's colour depends on its column alone, so a short end is a whole eight made and
  // partly kept: the soft sides of rays are spans of a few pixels.
  for (int i = 0; i < n; i += 8) {
    const __m256 xf = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x0 + i)), step);
    const __m256i a = GradientChannel(col[0], xf, yf);
    const __m256i r = Div255x8(_mm256_mullo_epi16(GradientChannel(col[1], xf, yf), a));
    const __m256i g = Div255x8(_mm256_mullo_epi16(GradientChannel(col[2], xf, yf), a));
    const __m256i b = Div255x8(_mm256_mullo_epi16(GradientChannel(col[3], xf, yf), a));
    const __m256i p = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(a, 24), _mm256_slli_epi32(r, 16)), _mm256_or_si256(_mm256_slli_epi32(g, 8), b));
    if (i + 8 <= n) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
    } else {
      alignas(32) uint32_t part[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(part), p);
      std::memcpy(out + i, part, sizeof(uint32_t) * (n - i));
    }
  }
}
#endif

// out[i] = Premultiply(in[i]) (in and out may be the same row), with whether all of them are
// opaque and the first and last that are not clear (n and -1 when none is).
using PremultiplySpanFn = void (*)(const uint32_t* in, uint32_t* out, int n, bool& opaque, int& first, int& last);

inline void NoteShown(int at, unsigned mask, int n, int& first, int& last) {
  if (!mask) return;
  if (first == n) first = at + __builtin_ctz(mask);
  last = at + 31 - __builtin_clz(mask);
}

// The pixels from `i` on, one by one, after the vector loop; then the row's opacity.
inline void PremultiplyRest(const uint32_t* in, uint32_t* out, int i, int n, bool solid, bool& opaque, int& first, int& last) {
  for (; i < n; ++i) {
    solid &= (in[i] >> 24) == 255;
    out[i] = Premultiply(in[i]);
    if (out[i]) NoteShown(i, 1, n, first, last);
  }
  opaque = solid;
}

void PremultiplySpanSse2(const uint32_t* in, uint32_t* out, int n, bool& opaque, int& first, int& last) {
  int i = 0;
  bool solid = true;
  first = n;
  last = -1;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Each channel times its pixel's alpha, rounded as Div255; the alpha itself stays.
  auto half = [&](__m128i s16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(s16, a), c128);
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i a = _mm_and_si128(src, alpha);
    solid &= _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF;
    const __m128i p = _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(half(_mm_unpacklo_epi8(src, zero)), half(_mm_unpackhi_epi8(src, zero)))), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
    NoteShown(i, ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, zero)))) & 0xFu, n, first, last);
  }
#endif
  PremultiplyRest(in, out, i, n, solid, opaque, first, last);
}

#if defined(TAVORO_SOFT_AVX2)
// Four pixels' channels, spread to 16 bits, times each one's alpha, rounded as Div255.
__attribute__((target("avx2"))) inline __m256i PremultiplyHalf(__m256i s16) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) void PremultiplySpanAvx2(const uint32_t* in, uint32_t* out, int n, bool& opaque, int& first, int& last) {
  int i = 0;
  bool solid = true;
  first = n;
  last = -1;
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  auto half = PremultiplyHalf;
  for (; i + 8 <= n; i += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i a = _mm256_and_si256(src, alpha);
    solid &= _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha)) == -1;
    const __m256i p = _mm256_or_si256(
        _mm256_andnot_si256(alpha, _mm256_packus_epi16(half(_mm256_unpacklo_epi8(src, zero)), half(_mm256_unpackhi_epi8(src, zero)))), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
    NoteShown(i, ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, zero)))) & 0xFFu, n, first, last);
  }
  PremultiplyRest(in, out, i, n, solid, opaque, first, last);
}
#endif

// The painting loops, in the widest form this processor runs; all give the same pixels.
struct Kernels {
  SampleLineFn sampleLine;
  void (*blendSpan)(uint32_t* d, const uint32_t* s, int n);
  void (*blendSpanConst)(uint32_t* d, uint32_t colour, int n);
  void (*tintSpan)(uint32_t* p, int n, uint32_t factors);
  GradientSpanFn gradientSpan;
  PremultiplySpanFn premultiplySpan;
};

#if defined(TAVORO_SOFT_AVX2)
constexpr Kernels kAvx2Kernels{SampleLineAvx2, BlendSpanAvx2, BlendSpanConstAvx2, TintSpanAvx2, GradientSpanAvx2, PremultiplySpanAvx2};
#endif
constexpr Kernels kSse2Kernels{SampleLineSse2, BlendSpanSse2, BlendSpanConstSse2, TintSpanSse2, GradientSpanSse2, PremultiplySpanSse2};

bool WideVectorsPresent() {
#if defined(TAVORO_SOFT_AVX2)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

Kernels PickKernels(bool wide) {
#if defined(TAVORO_SOFT_AVX2)
  if (wide && WideVectorsPresent()) return kAvx2Kernels;
#endif
  (void)wide;
  return kSse2Kernels;
}

// TAVORO_SOFT_SIMD=sse2 holds to the baseline's own instructions (for comparing).
Kernels kKernels = PickKernels(!(std::getenv("TAVORO_SOFT_SIMD") && std::string(std::getenv("TAVORO_SOFT_SIMD")) == "sse2"));

// One colour along a span, four pixels a store: the compiler leaves a plain fill pixel by pixel,
// and full-screen covers and clears fill millions of pixels a frame.
inline void FillSpan(uint32_t* d, uint32_t colour, ptrdiff_t n) {
  ptrdiff_t i = 0;
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
#endif
  for (; i < n; ++i) d[i] = colour;
}
inline void BlendSpan(uint32_t* d, const uint32_t* s, int n) { kKernels.blendSpan(d, s, n); }
inline void BlendSpanConst(uint32_t* d, uint32_t colour, int n) { kKernels.blendSpanConst(d, colour, n); }
// The same, as a store when the colour is opaque and nothing when it is clear.
inline void OverSpan(uint32_t* d, uint32_t colour, int n) {
  if (colour >> 24 == 255) FillSpan(d, colour, n);
  else if (colour) BlendSpanConst(d, colour, n);
}
inline void TintSpan(uint32_t* p, int n, const Tint& tint) {
  if (!tint.identity) kKernels.tintSpan(p, n, tint.packed);
}

// Bilinear sample at 16.16 texel coordinates (already shifted by half a texel), bounded by the
// rectangle [x0, x1] x [y0, y1] of texels.
inline uint32_t Sample(const uint32_t* px, int stride, int32_t u, int32_t v, int x0, int x1, int y0, int y1) {
  int xa = u >> 16, ya = v >> 16;
  uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
  if (xa < x0) { xa = x0; fx = 0; }
  if (ya < y0) { ya = y0; fy = 0; }
  if (xa >= x1) { xa = x1; fx = 0; }
  if (ya >= y1) { ya = y1; fy = 0; }
  const int xb = fx ? xa + 1 : xa, yb = fy ? ya + 1 : ya;
  const uint32_t* r0 = px + static_cast<ptrdiff_t>(ya) * stride;
  const uint32_t* r1 = px + static_cast<ptrdiff_t>(yb) * stride;
  const uint32_t top = fx && r0[xa] != r0[xb] ? Lerp(r0[xa], r0[xb], fx) : r0[xa];
  if (!fy) return top;
  const uint32_t bottom = fx && r1[xa] != r1[xb] ? Lerp(r1[xa], r1[xb], fx) : r1[xa];
  return top == bottom ? top : Lerp(top, bottom, fy);
}


// One output row of a scaled copy: texels from one or two source rows, filtered across.
struct ScaledRow {
  const uint32_t* r0;
  const uint32_t* r1;  // null when the row falls on texel centres
  uint32_t fy;
  int x0, x1;  // the source rectangle's first and last column

  template <bool kTint>
  void Fetch(uint32_t* out, int n, int32_t u, int32_t du, const Tint& tint) const {
    auto one = [&](int32_t uu) {
      int xa = uu >> 16;
      uint32_t fx = (static_cast<uint32_t>(uu) >> 8) & 0xFF;
      if (xa < x0) xa = x0, fx = 0;
      else if (xa >= x1) xa = x1, fx = 0;
      // Cartoon art is mostly flat colour: equal neighbours need no filtering.
      uint32_t p = r0[xa];
      if (fx && r0[xa + 1] != p) p = Lerp(p, r0[xa + 1], fx);
      if (r1) {
        uint32_t q = r1[xa];
        if (fx && r1[xa + 1] != q) q = Lerp(q, r1[xa + 1], fx);
        if (q != p) p = Lerp(p, q, fy);
      }
      return p;
    };
    // The samples whose texels and right neighbours all lie inside the source go to the line
    // kernel without clamping (one source row when the row falls on texel centres); the
    // rest one by one.
    int from, end;
    LinearRun(u, du, int64_t{x0} << 16, int64_t{x1} << 16, n, from, end);
    for (int i = 0; i < from; ++i, u += du) out[i] = one(u);
    if (end > from) {
      kKernels.sampleLine(r0, r1 ? r1 - r0 : 0, u, static_cast<int32_t>(fy << 8), du, 0, end - from, out + from);
      u += du * (end - from);
    }
    for (int i = end; i < n; ++i, u += du) out[i] = one(u);
    if constexpr (kTint) TintSpan(out, n, tint);
  }
};

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
  return r;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

uint32_t Argb(SDL_Color c) { return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// Pixels whose centres fall in [from, from + size).
void CentreSpan(double from, double size, int& first, int& end) {
  first = static_cast<int>(std::ceil(from - 0.5));
  end = static_cast<int>(std::ceil(from + size - 0.5));
}

// The run [l, r) of opaque texels through the middle column of a row of `w` (empty when that
// texel is not opaque), read four at a time out from the middle: a background is opaque across
// nearly all of every row. Worked out as each row is made, while it is still in the cache.
void OpaqueRun(const uint32_t* row, int w, bool rowOpaque, int& l, int& r) {
  const int cx = w / 2;
  l = r = cx;
  if (rowOpaque) {
    l = 0;
    r = w;
    return;
  }
  if ((row[cx] >> 24) != 255) return;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto opaque4 = [&](const uint32_t* p) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alpha), alpha)) == 0xFFFF;
  };
  while (l >= 4 && opaque4(row + l - 4)) l -= 4;
#endif
  while (l > 0 && (row[l - 1] >> 24) == 255) --l;
  r = cx + 1;
#if defined(__SSE2__)
  while (r + 4 <= w && opaque4(row + r)) r += 4;
#endif
  while (r < w && (row[r] >> 24) == 255) ++r;
}

// A large rectangle of opaque texels about the picture's middle ({} when it is too small to hide
// much), from each row's opaque run through the middle column: rows taken in above or below, the
// one that keeps the larger rectangle first. Art's pictures (tiles, panels, round badges) are
// convex enough for that to find about the largest.
SDL_Rect SolidRect(const std::vector<int>& left, const std::vector<int>& right, int w, int h) {
  constexpr long kMinSolidTexels = 256;
  if (static_cast<long>(w) * h < kMinSolidTexels) return {};
  const int cy = h / 2;
  int top = cy, bottom = cy + 1, l = left[cy], r = right[cy];
  SDL_Rect best{l, top, r - l, 1};
  long bestArea = r - l;
  while (r > l) {
    const int ul = top > 0 ? std::max(l, left[top - 1]) : 0, ur = top > 0 ? std::min(r, right[top - 1]) : 0;
    const int dl = bottom < h ? std::max(l, left[bottom]) : 0, dr = bottom < h ? std::min(r, right[bottom]) : 0;
    if (ur <= ul && dr <= dl) break;
    if (ur - ul >= dr - dl) {
      --top;
      l = ul;
      r = ur;
    } else {
      ++bottom;
      l = dl;
      r = dr;
    }
    const long area = static_cast<long>(r - l) * (bottom - top);
    if (area > bestArea) {
      bestArea = area;
      best = {l, top, r - l, bottom - top};
    }
  }
  return bestArea >= kMinSolidTexels ? best : SDL_Rect{};
}

// The pixels along one axis whose samples read only texels of [first, first + count), given the
// texel coordinate u0 + du * x of pixel x's centre: bilinear samples read the texel below u - 0.5
// and the next one. A texel and a pixel more are kept off either side, for the rounding of the
// fixed-point steps. `begin` >= `end` when there are none.
void SolidSpan(int first, int count, double u0, double du, int& begin, int& end) {
  begin = end = 0;
  const double lo = first + 1.0, hi = first + count - 2.0;  // u - 0.5 in [lo, hi)
  if (hi <= lo || std::fabs(du) < 1e-9) return;
  const double b1 = (lo + 0.5 - u0) / du, b2 = (hi + 0.5 - u0) / du;
  const double from = std::min(b1, b2), to = std::max(b1, b2);
  if (!(to - from < 1e8)) return;
  begin = static_cast<int>(std::floor(from)) + 2;
  end = static_cast<int>(std::ceil(to)) - 1;
}

}  // namespace

bool SoftRenderDevice::UseWideVectors(bool on) {
  kKernels = PickKernels(on);
  return on && WideVectorsPresent();
}

SoftRenderDevice::SoftRenderDevice(int width, int height, int threads)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), target_(static_cast<size_t>(width_) * height_, 0xFF000000u),
      clip_{0, 0, width_, height_} {
  if (threads <= 0) threads = static_cast<int>(std::min(UsableCores(), 8u));
  // A small target is one band: waking helpers would cost more than they save.
  threads = std::min(threads, (height_ + kBandRows - 1) / kBandRows);
  if (threads > 1) pool_ = std::make_unique<WorkerPool>(threads - 1);
  // While the game starts on one core, another makes ready the memory of its first place: a
  // picture covering the screen, drawn up to half as large again. On a lone core this would
  // only move the cost to the start.
  const size_t place = static_cast<size_t>(width_) * height_ * 4 * 3 / 2;
  if (threads > 1 && LargeBlocks::Reservable(place)) reserver_ = std::thread([place] { LargeBlocks::Reserve(place); });
}

SoftRenderDevice::~SoftRenderDevice() {
  if (reserver_.joinable()) reserver_.join();
  for (Texture* t : textures_) delete t;
  for (Texture* t : graveyard_) delete t;
}

void SoftRenderDevice::TakePixels(Texture& t, const uint8_t* rows, ptrdiff_t pitch) {
  bool opaque = true;
  int cx0 = t.width, cy0 = t.height, cx1 = -1, cy1 = -1;
  std::vector<int> left(t.height), right(t.height);  // each row's opaque run through the middle
  for (int y = 0; y < t.height; ++y) {
    // Rows may be the texture's own (pixels read back into it): each pixel is read before it is
    // written.
    const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<ptrdiff_t>(y) * pitch);
    uint32_t* out = t.pixels.data() + static_cast<size_t>(y) * t.width;
    bool rowOpaque = true;
    int first = t.width, last = -1;
    kKernels.premultiplySpan(row, out, t.width, rowOpaque, first, last);
    opaque &= rowOpaque;
    OpaqueRun(out, t.width, rowOpaque, left[y], right[y]);
    if (last >= 0) {
      cx0 = std::min(cx0, first);
      cx1 = std::max(cx1, last);
      cy0 = std::min(cy0, y);
      cy1 = y;
    }
  }
  if (cx1 >= 0) t.content = {cx0, cy0, cx1 - cx0 + 1, cy1 - cy0 + 1};
  t.solid = opaque ? SDL_Rect{0, 0, t.width, t.height} : SolidRect(left, right, t.width, t.height);
  t.opaque = opaque;
  const uint32_t firstPixel = t.pixels.empty() ? 0 : t.pixels.front();
  t.uniform = !t.pixels.empty() && std::all_of(t.pixels.begin(), t.pixels.end(), [firstPixel](uint32_t p) { return p == firstPixel; });
  // One pixel stands for all: the memory of the rest (a whole screen for a dimmer) goes.
  if (t.uniform) {
    t.pixels.assign(1, firstPixel);
    t.pixels.shrink_to_fit();
  }
}

std::unique_ptr<SoftRenderDevice::Texture> SoftRenderDevice::Prepare(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  auto t = std::make_unique<Texture>();
  t->width = argb->w;
  t->height = argb->h;
  t->pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  TakePixels(*t, static_cast<const uint8_t*>(argb->pixels), argb->pitch);
  SDL_UnlockSurface(argb);
  if (argb != surface) SDL_FreeSurface(argb);
  return t;
}

namespace {
struct SoftPrepared final : PreparedTexture {
  std::unique_ptr<SoftRenderDevice::Texture> texture;
};
}  // namespace

DeviceTexture* SoftRenderDevice::Adopt(std::unique_ptr<Texture> texture) {
  if (!texture) return nullptr;
  texture->serial = nextSerial_++;
  Texture* t = texture.release();
  textures_.insert(t);
  return t;
}

DeviceTexture* SoftRenderDevice::CreateTexture(SDL_Surface* surface) { return Adopt(Prepare(surface)); }

std::unique_ptr<PreparedTexture> SoftRenderDevice::PrepareTexture(SDL_Surface* surface) const {
  auto texture = Prepare(surface);
  if (!texture) return nullptr;
  auto prepared = std::make_unique<SoftPrepared>();
  prepared->texture = std::move(texture);
  return prepared;
}

std::unique_ptr<PreparedTexture> SoftRenderDevice::StartPreparing(int width, int height, uint32_t*& pixels) const {
  pixels = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  auto prepared = std::make_unique<SoftPrepared>();
  prepared->texture = std::make_unique<Texture>();
  Texture& t = *prepared->texture;
  t.width = width;
  t.height = height;
  t.pixels.resize(static_cast<size_t>(width) * height);
  pixels = t.pixels.data();
  return prepared;
}

bool SoftRenderDevice::FinishPreparing(PreparedTexture& prepared) const {
  auto* mine = dynamic_cast<SoftPrepared*>(&prepared);
  if (!mine || !mine->texture) return false;
  Texture& t = *mine->texture;
  TakePixels(t, reinterpret_cast<const uint8_t*>(t.pixels.data()), static_cast<ptrdiff_t>(t.width) * 4);
  return true;
}

DeviceTexture* SoftRenderDevice::CreateTextureFrom(std::unique_ptr<PreparedTexture> prepared) {
  auto* mine = dynamic_cast<SoftPrepared*>(prepared.get());
  return mine ? Adopt(std::move(mine->texture)) : nullptr;
}

void SoftRenderDevice::DestroyTexture(DeviceTexture* texture) {
  auto* t = static_cast<Texture*>(texture);
  if (!t || !textures_.erase(t)) return;
  if (commands_.empty()) delete t;
  else graveyard_.push_back(t);
}

void SoftRenderDevice::Push(Command&& c) {
  if (c.box.w <= 0 || c.box.h <= 0) return;
  if (c.covers) c.solid = c.box;
  commands_.push_back(std::move(c));
}

void SoftRenderDevice::Clear(SDL_Color color) {
  // Everything drawn so far is hidden.
  commands_.clear();
  triangles_.clear();
  Command c;
  c.kind = Command::kFill;
  c.blend = false;
  c.covers = true;
  c.box = {0, 0, width_, height_};
  c.color = Premultiply(Argb(color));
  Push(std::move(c));
}

void SoftRenderDevice::SetClip(const SDL_Rect* clip) {
  const SDL_Rect all{0, 0, width_, height_};
  clip_ = clip ? Intersect(*clip, all) : all;
}

void SoftRenderDevice::FillRect(const SDL_FRect& rect, SDL_Color color) {
  if (color.a == 0) return;
  int x0, x1, y0, y1;
  CentreSpan(rect.x, rect.w, x0, x1);
  CentreSpan(rect.y, rect.h, y0, y1);
  Command c;
  c.kind = Command::kFill;
  c.box = Intersect({x0, y0, x1 - x0, y1 - y0}, clip_);
  c.color = Premultiply(Argb(color));
  c.covers = color.a == 255;
  Push(std::move(c));
}

namespace {
// Parts smaller than this cost little to sample; a picture's parts remembered at most.
constexpr long kMinUniformPart = 4096;
constexpr size_t kMaxParts = 32;

// Whether every texel of `r` (inside the texture) is the same, and which; and whether each of
// its rows is of one colour.
bool UniformPart(const SoftRenderDevice::Texture& t, const SDL_Rect& r, uint32_t& pixel, bool& rowsUniform) {
  rowsUniform = false;
  if (t.uniform) {
    pixel = t.pixels.front();
    return true;
  }
  if (static_cast<long>(r.w) * r.h < kMinUniformPart) return false;
  for (const auto& part : t.parts)
    if (SDL_RectEquals(&part.rect, &r)) {
      pixel = part.pixel;
      rowsUniform = part.rowsUniform;
      return part.uniform;
    }
  const uint32_t first = t.pixels[static_cast<size_t>(r.y) * t.width + r.x];
  bool same = true, rows = true;
  for (int y = r.y; rows && y < r.y + r.h; ++y) {
    const uint32_t* row = t.pixels.data() + static_cast<size_t>(y) * t.width + r.x;
    rows = std::all_of(row, row + r.w, [row](uint32_t p) { return p == row[0]; });
    same = same && rows && row[0] == first;
  }
  if (t.parts.size() >= kMaxParts) t.parts.erase(t.parts.begin());
  t.parts.push_back({r, same, first, rows && !same});
  pixel = first;
  rowsUniform = rows && !same;
  return same;
}
}  // namespace

void SoftRenderDevice::Copy(DeviceTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod,
                            bool blend) {
  auto* t = static_cast<const Texture*>(texture);
  if (!t || dst.w <= 0 || dst.h <= 0 || (blend && mod.a == 0)) return;
  Command c;
  c.kind = Command::kCopy;
  c.texture = t;
  c.blend = blend;
  c.color = Argb(mod);
  c.src = Intersect(src, {0, 0, t->width, t->height});
  if (c.src.w <= 0 || c.src.h <= 0) return;
  int x0, x1, y0, y1;
  CentreSpan(dst.x, dst.w, x0, x1);
  CentreSpan(dst.y, dst.h, y0, y1);
  c.box = Intersect({x0, y0, x1 - x0, y1 - y0}, clip_);
  // Texel coordinate of a pixel's centre along one axis: along the source, or back from its far
  // edge when flipped.
  auto axis = [](int srcStart, int srcSize, float dstStart, float dstSize, bool flipped, double& origin, double& step) {
    const double scale = srcSize / static_cast<double>(dstSize);
    step = flipped ? -scale : scale;
    origin = flipped ? srcStart + srcSize + (dstStart - 0.5) * scale : srcStart - (dstStart - 0.5) * scale;
  };
  axis(c.src.x, c.src.w, dst.x, dst.w, (flip & SDL_FLIP_HORIZONTAL) != 0, c.u0, c.du);
  axis(c.src.y, c.src.h, dst.y, dst.h, (flip & SDL_FLIP_VERTICAL) != 0, c.v0, c.dv);
  auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-4; };
  c.exact = std::fabs(std::fabs(c.du) - 1) < 1e-6 && std::fabs(std::fabs(c.dv) - 1) < 1e-6 && whole(c.u0 - 0.5) && whole(c.v0 - 0.5);
  c.covers = !blend || (t->opaque && mod.a == 255);
  if (!c.covers && mod.a == 255 && t->solid.w > 0) {
    // Opaque texels at full alpha stay opaque, whatever the tint's colour.
    const SDL_Rect s = Intersect(t->solid, c.src);
    int sx0, sx1, sy0, sy1;
    SolidSpan(s.x, s.w, c.u0, c.du, sx0, sx1);
    SolidSpan(s.y, s.h, c.v0, c.dv, sy0, sy1);
    if (s.w > 0 && s.h > 0 && sx1 > sx0 && sy1 > sy0) c.solid = Intersect(c.box, {sx0, sy0, sx1 - sx0, sy1 - sy0});
  }
  if (uint32_t pixel; UniformPart(*t, c.src, pixel, c.rowsUniform)) {
    // Every sample of a one-colour picture (or part of one: samples never leave the source
    // rectangle) is that colour, tinted: a fill gives the same pixels without fetching a texel
    // for each.
    c.kind = Command::kFill;
    c.color = Tint::Of(c.color).Apply(pixel);
    c.texture = nullptr;
    c.covers = !blend || (c.color >> 24) == 255;
    if (blend && c.color == 0) return;  // clear over anything changes nothing
  }
  Push(std::move(c));
}

namespace {

// The pixels of a triangle whose samples may read a texel that is not clear; the others sample
// nothing (0) and change nothing. Found by cutting the triangle down to where its texel
// coordinates come within two texels of the picture's content, in the triangle's own planes.
SDL_Rect SampledBox(const SoftRenderDevice::Texture& t, const SoftRenderDevice::Triangle& tri, const SDL_Vertex* const p[3]) {
  const SDL_Rect& c = t.content;
  if (c.w <= 0 || c.h <= 0) return {0, 0, 0, 0};
  if (c.w == t.width && c.h == t.height) return {-(1 << 29), -(1 << 29), 1 << 30, 1 << 30};
  constexpr double kFree = 1e30;  // a side of the content on the picture's edge: clamped samples reach it from afar
  const double uLo = c.x == 0 ? -kFree : c.x - 2.0, uHi = c.x + c.w == t.width ? kFree : c.x + c.w + 1.0;
  const double vLo = c.y == 0 ? -kFree : c.y - 2.0, vHi = c.y + c.h == t.height ? kFree : c.y + c.h + 1.0;
  struct Point {
    double x, y;
  };
  std::vector<Point> poly, next;
  poly.reserve(8);
  next.reserve(8);
  for (int i = 0; i < 3; ++i) poly.push_back({p[i]->position.x, p[i]->position.y});
  // The planes give values at pixel centres from pixel indices; at a point of the plane, x + 0.5.
  auto cut = [&](const float plane[3], double sign, double limit) {
    auto f = [&](const Point& q) { return sign * (plane[0] + plane[1] * (q.x - 0.5) + plane[2] * (q.y - 0.5) - limit); };
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const Point& a = poly[i];
      const Point& b = poly[(i + 1) % poly.size()];
      const double fa = f(a), fb = f(b);
      if (fa <= 0) next.push_back(a);
      if ((fa < 0) != (fb < 0) && fa != fb) {
        const double s = fa / (fa - fb);
        next.push_back({a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s});
      }
    }
    poly.swap(next);
  };
  if (uLo > -kFree) cut(tri.u, -1, uLo);
  if (uHi < kFree) cut(tri.u, 1, uHi);
  if (vLo > -kFree) cut(tri.v, -1, vLo);
  if (vHi < kFree) cut(tri.v, 1, vHi);
  if (poly.empty()) return {0, 0, 0, 0};
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const Point& q : poly) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  // A pixel more on every side covers the rounding of the planes and of the fixed-point steps.
  const int ix0 = static_cast<int>(std::floor(std::max(x0, -1e9))) - 1, iy0 = static_cast<int>(std::floor(std::max(y0, -1e9))) - 1;
  const int ix1 = static_cast<int>(std::ceil(std::min(x1, 1e9))) + 1, iy1 = static_cast<int>(std::ceil(std::min(y1, 1e9))) + 1;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

void SoftRenderDevice::Geometry(DeviceTexture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
  auto* t = static_cast<const Texture*>(texture);
  // Limbs and small turned pictures: a large one's edges are a small share of it, and its copy
  // would be a lot of memory.
  if (t && !t->uniform && t->padded.empty() && t->width > 1 && t->height > 1 && static_cast<long>(t->width) * t->height <= kMaxPaddedTexels) t->Pad();
  Command c;
  c.kind = Command::kTriangles;
  c.texture = t;
  c.firstTriangle = triangles_.size();
  const float tw = t ? static_cast<float>(t->width) : 1, th = t ? static_cast<float>(t->height) : 1;
  int bx0 = width_, by0 = height_, bx1 = 0, by1 = 0;
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int k[3] = {indices[i], indices[i + 1], indices[i + 2]};
    if (k[0] < 0 || k[1] < 0 || k[2] < 0 || k[0] >= vertexCount || k[1] >= vertexCount || k[2] >= vertexCount) continue;
    const SDL_Vertex* p[3] = {&vertices[k[0]], &vertices[k[1]], &vertices[k[2]]};
    if (p[0]->color.a == 0 && p[1]->color.a == 0 && p[2]->color.a == 0) continue;
    float area = (p[1]->position.x - p[0]->position.x) * (p[2]->position.y - p[0]->position.y) -
                 (p[2]->position.x - p[0]->position.x) * (p[1]->position.y - p[0]->position.y);
    if (std::fabs(area) < 1e-6f || !std::isfinite(area)) continue;
    if (area < 0) {
      std::swap(p[1], p[2]);
      area = -area;
    }
    Triangle tri;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int e = 0; e < 3; ++e) {
      const SDL_FPoint a = p[e]->position, b = p[(e + 1) % 3]->position;
      // Inside is to the left of a -> b in y-down pixels with positive area: E = (b - a) x (q - a).
      // Worked out from the edge's ends in one order whichever way the triangle runs along it, then
      // negated, so that the two triangles sharing an edge get the same figures to the bit: a pixel
      // centre on the edge then falls in exactly one of them, never in both nor in neither.
      const bool reversed = b.y < a.y || (b.y == a.y && b.x < a.x);
      const SDL_FPoint u = reversed ? b : a, v = reversed ? a : b;
      const float sign = reversed ? -1.0f : 1.0f;
      tri.ea[e] = sign * -(v.y - u.y);
      tri.eb[e] = sign * (v.x - u.x);
      tri.ec[e] = sign * ((v.y - u.y) * u.x - (v.x - u.x) * u.y);
      tri.edgeIncludes[e] = tri.eb[e] > 0;
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, a.y);
    }
    for (int e = 0; e < 3; ++e) {
      tri.px[e] = p[e]->position.x;
      tri.py[e] = p[e]->position.y;
    }
    const float x0 = p[0]->position.x, y0 = p[0]->position.y;
    const float dx1 = p[1]->position.x - x0, dy1 = p[1]->position.y - y0, dx2 = p[2]->position.x - x0, dy2 = p[2]->position.y - y0;
    // A plane through the three values, evaluated at pixel centres.
    auto plane = [&](float f0, float f1, float f2, float out[3]) {
      const float gx = ((f1 - f0) * dy2 - (f2 - f0) * dy1) / area;
      const float gy = ((f2 - f0) * dx1 - (f1 - f0) * dx2) / area;
      out[1] = gx;
      out[2] = gy;
      out[0] = f0 + gx * (0.5f - x0) + gy * (0.5f - y0);
    };
    plane(p[0]->tex_coord.x * tw - 0.5f, p[1]->tex_coord.x * tw - 0.5f, p[2]->tex_coord.x * tw - 0.5f, tri.u);
    plane(p[0]->tex_coord.y * th - 0.5f, p[1]->tex_coord.y * th - 0.5f, p[2]->tex_coord.y * th - 0.5f, tri.v);
    const uint32_t c0 = Argb(p[0]->color);
    tri.flat = c0 == Argb(p[1]->color) && c0 == Argb(p[2]->color);
    tri.flatTint = c0;
    if (!tri.flat) {
      plane(p[0]->color.a, p[1]->color.a, p[2]->color.a, tri.col[0]);
      plane(p[0]->color.r, p[1]->color.r, p[2]->color.r, tri.col[1]);
      plane(p[0]->color.g, p[1]->color.g, p[2]->color.g, tri.col[2]);
      plane(p[0]->color.b, p[1]->color.b, p[2]->color.b, tri.col[3]);
    }
    const int ix0 = static_cast<int>(std::floor(std::max(minX, -1.0f))), iy0 = static_cast<int>(std::floor(std::max(minY, -1.0f)));
    const int ix1 = static_cast<int>(std::ceil(std::min(maxX, width_ + 1.0f))), iy1 = static_cast<int>(std::ceil(std::min(maxY, height_ + 1.0f)));
    tri.box = Intersect({ix0, iy0, ix1 - ix0, iy1 - iy0}, clip_);
    if (t && tri.box.w > 0 && tri.box.h > 0) tri.box = Intersect(tri.box, SampledBox(*t, tri, p));
    if (tri.box.w <= 0 || tri.box.h <= 0) continue;
    bx0 = std::min(bx0, tri.box.x);
    by0 = std::min(by0, tri.box.y);
    bx1 = std::max(bx1, tri.box.x + tri.box.w);
    by1 = std::max(by1, tri.box.y + tri.box.h);
    triangles_.push_back(tri);
  }
  c.triangleCount = triangles_.size() - c.firstTriangle;
  if (c.triangleCount == 0) return;
  c.box = {bx0, by0, bx1 - bx0, by1 - by0};
  Push(std::move(c));
}

bool SoftRenderDevice::Hides(const Command& c, const SDL_Rect& r) const {
  const SDL_Rect s = skipHidden_ || c.covers ? c.solid : SDL_Rect{};
  return s.w > 0 && s.h > 0 && Contains(s, r);
}

void SoftRenderDevice::Paint(const SDL_Rect& area, size_t from, size_t until) {
  const int y0 = area.y, y1 = area.y + area.h, ax0 = area.x, ax1 = area.x + area.w;
  until = std::min(until, commands_.size());
  // Start at the last drawing that hides the whole area.
  size_t first = from;
  for (size_t i = until; i-- > from;) {
    if (Hides(commands_[i], area)) {
      first = i;
      break;
    }
  }
  // The opaque parts of the area's later drawings (the last ones, up to a handful): a drawing
  // wholly under one of them (a story's limb behind a letter tile) is not painted at all.
  struct Hider {
    size_t index;
    SDL_Rect r;
  };
  constexpr int kHiders = 24;
  Hider hiders[kHiders];
  int hiderCount = 0;
  if (skipHidden_)
    for (auto it = std::lower_bound(solidIndices_.begin(), solidIndices_.end(), until); it != solidIndices_.begin() && hiderCount < kHiders;) {
      const size_t i = *--it;
      if (i <= first) break;
      const SDL_Rect& s = commands_[i].solid;
      const int x0 = std::max(ax0, s.x), x1 = std::min(ax1, s.x + s.w), sy0 = std::max(y0, s.y), sy1 = std::min(y1, s.y + s.h);
      if (x0 < x1 && sy0 < sy1) hiders[hiderCount++] = {i, {x0, sy0, x1 - x0, sy1 - sy0}};
    }
  long skipped = 0;
  for (size_t i = first; i < until; ++i) {
    const Command& c = commands_[i];
    int ry0 = std::max(y0, c.box.y), ry1 = std::min(y1, c.box.y + c.box.h);
    int rx0 = std::max(ax0, c.box.x), rx1 = std::min(ax1, c.box.x + c.box.w);
    if (ry0 >= ry1 || rx0 >= rx1) continue;
    // A later opaque part across the whole height (or width) of what the drawing paints here
    // takes its side off; one over all of it leaves nothing. Every painting path samples by the
    // pixel alone, so the rest paints what it would have.
    for (int k = 0; k < hiderCount && hiders[k].index > i && rx0 < rx1 && ry0 < ry1; ++k) {
      const SDL_Rect& h = hiders[k].r;
      const int hx1 = h.x + h.w, hy1 = h.y + h.h;
      if (h.y <= ry0 && hy1 >= ry1) {
        if (h.x <= rx0 && hx1 > rx0) rx0 = std::min(hx1, rx1);
        else if (h.x < rx1 && hx1 >= rx1) rx1 = std::max(h.x, rx0);
      } else if (h.x <= rx0 && hx1 >= rx1) {
        if (h.y <= ry0 && hy1 > ry0) ry0 = std::min(hy1, ry1);
        else if (h.y < ry1 && hy1 >= ry1) ry1 = std::max(h.y, ry0);
      }
    }
    if (rx0 >= rx1 || ry0 >= ry1) {
      ++skipped;
      continue;
    }
    switch (c.kind) {
      case Command::kFill: {
        const bool plain = !c.blend || (c.color >> 24) == 255;
        for (int y = ry0; y < ry1; ++y) {
          uint32_t* d = target_.data() + static_cast<size_t>(y) * width_;
          if (plain) FillSpan(d + rx0, c.color, rx1 - rx0);
          else BlendSpanConst(d + rx0, c.color, rx1 - rx0);
        }
        break;
      }
      case Command::kCopy: {
        const Texture& t = *c.texture;
        const Tint tint = Tint::Of(c.color);
        if (c.exact && !c.scaled) {
          const int sxStep = c.du > 0 ? 1 : -1;
          const int sx0 = static_cast<int>(std::floor(c.u0 + c.du * rx0));
          for (int y = ry0; y < ry1; ++y) {
            const int sy = static_cast<int>(std::floor(c.v0 + c.dv * y));
            const uint32_t* s = t.pixels.data() + static_cast<size_t>(sy) * t.width;
            uint32_t* d = target_.data() + static_cast<size_t>(y) * width_;
            if (sxStep == 1 && tint.identity && (!c.blend || t.opaque)) {
              std::memcpy(d + rx0, s + sx0, sizeof(uint32_t) * (rx1 - rx0));
            } else if (sxStep == 1 && tint.identity) {
              BlendSpan(d + rx0, s + sx0, rx1 - rx0);
            } else {
              uint32_t buf[kChunk];
              for (int x = rx0, sx = sx0; x < rx1;) {
                const int k = std::min(kChunk, rx1 - x);
                if (sxStep == 1) {
                  std::memcpy(buf, s + sx, sizeof(uint32_t) * k);
                  TintSpan(buf, k, tint);
                  sx += k;
                } else {
                  for (int i = 0; i < k; ++i, sx += sxStep) buf[i] = tint.Apply(s[sx]);
                }
                if (c.blend) BlendSpan(d + x, buf, k);
                else std::memcpy(d + x, buf, sizeof(uint32_t) * k);
                x += k;
              }
            }
          }
          break;
        }
        const int bx0 = c.src.x, bx1 = c.src.x + c.src.w - 1, by0 = c.src.y, by1 = c.src.y + c.src.h - 1;
        const int32_t du = static_cast<int32_t>(std::lround(c.du * 65536));
        // From the drawing's own left edge, so a partial repaint samples what a whole one does.
        const auto uLeft = static_cast<int32_t>(std::lround((c.u0 + c.du * c.box.x - 0.5) * 65536));
        // One row of the drawing's source pixels, scaled and tinted, over [from, to).
        // The source row under output row `y` and the weight of the one below it (0: none).
        auto sourceRow = [&](int y, uint32_t& fy) {
          const auto v = static_cast<int32_t>(std::lround((c.v0 + c.dv * y - 0.5) * 65536));
          int ya = v >> 16;
          fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
          if (ya < by0) ya = by0, fy = 0;
          if (ya >= by1) ya = by1, fy = 0;
          return t.pixels.data() + static_cast<size_t>(ya) * t.width;
        };
        auto fetchRow = [&](int y, int from, int to, uint32_t* out) {
          if (c.exact) {
            // A tinted picture at its own size: kept, it is tinted once.
            const int sxStep = c.du > 0 ? 1 : -1;
            const uint32_t* s = t.pixels.data() + static_cast<size_t>(std::floor(c.v0 + c.dv * y)) * t.width;
            const int sx0 = static_cast<int>(std::floor(c.u0 + c.du * from));
            if (sxStep == 1) {
              std::memcpy(out, s + sx0, sizeof(uint32_t) * (to - from));
              TintSpan(out, to - from, tint);
            } else {
              for (int i = 0, sx = sx0; i < to - from; ++i, sx += sxStep) out[i] = tint.Apply(s[sx]);
            }
            return;
          }
          // The two source rows and their weight are the same along the row.
          uint32_t fy;
          const uint32_t* r0 = sourceRow(y, fy);
          const ScaledRow row{r0, fy ? r0 + t.width : nullptr, fy, bx0, bx1};
          int32_t u = uLeft + du * (from - c.box.x);
          for (int x = from; x < to; x += kChunk) {
            const int k = std::min(kChunk, to - x);
            if (tint.identity) row.Fetch<false>(out + (x - from), k, u, du, tint);
            else row.Fetch<true>(out + (x - from), k, u, du, tint);
            u += du * k;
          }
        };
        if (c.rowsUniform && !c.exact) {
          // Every sample along a row reads texels of one colour, the same two rows' worth: the
          // row is that colour (filtered down only), tinted.
          for (int y = ry0; y < ry1; ++y) {
            uint32_t fy;
            const uint32_t* r0 = sourceRow(y, fy);
            uint32_t p = r0[bx0];
            if (fy && r0[t.width + bx0] != p) p = Lerp(p, r0[t.width + bx0], fy);
            if (!tint.identity) p = TintPixel(p, tint.packed);
            uint32_t* d = target_.data() + static_cast<size_t>(y) * width_ + rx0;
            if (c.blend) OverSpan(d, p, rx1 - rx0);
            else FillSpan(d, p, rx1 - rx0);
          }
          break;
        }
        ScaledCopy* kept = c.scaled;
        for (int y = ry0; y < ry1; ++y) {
          uint32_t* d = target_.data() + static_cast<size_t>(y) * width_;
          if (kept) {
            // Rows are made whole the first time any part of them is painted; a band's rows are
            // only ever made by the thread painting that band.
            const size_t r = static_cast<size_t>(y - c.box.y);
            uint32_t* row = kept->pixels.data() + r * c.box.w;
            if (!kept->made[r]) {
              fetchRow(y, c.box.x, c.box.x + c.box.w, row);
              kept->made[r] = 1;
            }
            if (c.blend) BlendSpan(d + rx0, row + (rx0 - c.box.x), rx1 - rx0);
            else std::memcpy(d + rx0, row + (rx0 - c.box.x), sizeof(uint32_t) * (rx1 - rx0));
            continue;
          }
          uint32_t buf[kChunk];
          for (int x = rx0; x < rx1; x += kChunk) {
            const int k = std::min(kChunk, rx1 - x);
            fetchRow(y, x, x + k, buf);
            if (c.blend) BlendSpan(d + x, buf, k);
            else std::memcpy(d + x, buf, sizeof(uint32_t) * k);
          }
        }
        break;
      }
      case Command::kTriangles: {
        const Texture* t = c.texture;
        const int tx1 = t ? t->width - 1 : 0, ty1 = t ? t->height - 1 : 0;
        // Samples whose texels lie inside the padded texture need no clamping: from one texel before
        // the first to the last; without a padded copy, from the first to the one before the last.
        const bool padded = t && !t->padded.empty();
        const int64_t inMin = padded ? -(int64_t{1} << 16) : 0, uMax = int64_t{padded ? tx1 + 1 : tx1} << 16, vMax = int64_t{padded ? ty1 + 1 : ty1} << 16;
        const uint32_t* texels = padded ? t->PaddedOrigin() : t ? t->pixels.data() : nullptr;
        const int stride = padded ? t->width + 2 : t ? t->width : 0;
        constexpr int64_t kFar = int64_t{16384} << 16;  // wild texture coordinates are held here
        // Clamped samples lie at the picture's edges, which in art are clear: a sample whose texels
        // all lie beyond the content's box, on a side the content does not reach, is clear too.
        const SDL_Rect content = t ? t->content : SDL_Rect{};
        const int64_t clearLeft = content.x > 0 ? content.x - 1 : INT64_MIN, clearTop = content.y > 0 ? content.y - 1 : INT64_MIN;
        const int64_t clearRight = content.x + content.w <= tx1 ? content.x + content.w : INT64_MAX;
        const int64_t clearBelow = content.y + content.h <= ty1 ? content.y + content.h : INT64_MAX;
        auto clamped = [&](int64_t u, int64_t v) -> uint32_t {
          u = std::clamp(u, -kFar, kFar);
          v = std::clamp(v, -kFar, kFar);
          const int64_t a = u >> 16, b = v >> 16;
          if (a < clearLeft || a >= clearRight || b < clearTop || b >= clearBelow) return 0;
          return Sample(t->pixels.data(), t->width, static_cast<int32_t>(u), static_cast<int32_t>(v), 0, tx1, 0, ty1);
        };
        // Each row's span and texel coordinates, worked out once for all its columns.
        struct RowSpan {
          int xs, xe;
          int64_t u, v;    // 16.16 at the row's pixel 0
          int inFrom, inEnd;  // the pixels whose samples need no clamping
        };
        constexpr int kRowBlock = 64;
        RowSpan spans[kRowBlock];
        for (size_t k = c.firstTriangle; k < c.firstTriangle + c.triangleCount; ++k) {
          const Triangle& tri = triangles_[k];
          const int cxBegin = std::max(rx0, tri.box.x), cxEnd = std::min(rx1, tri.box.x + tri.box.w);
          if (cxBegin >= cxEnd) continue;
          const Tint flat = Tint::Of(tri.flatTint);
          const bool acrossFlat = tri.col[0][1] == 0 && tri.col[1][1] == 0 && tri.col[2][1] == 0 && tri.col[3][1] == 0;
          const int64_t du = RoundHalfAway(static_cast<double>(tri.u[1]) * 65536), dv = RoundHalfAway(static_cast<double>(tri.v[1]) * 65536);
          const bool sampled = t && !t->uniform && tx1 > 0 && ty1 > 0 && std::abs(du) < (int64_t{1} << 28) && std::abs(dv) < (int64_t{1} << 28);
          for (int by0 = std::max(ry0, tri.box.y), byEnd = std::min(ry1, tri.box.y + tri.box.h); by0 < byEnd; by0 += kRowBlock) {
          const int by1 = std::min(byEnd, by0 + kRowBlock);
          for (int y = by0; y < by1; ++y) {
            RowSpan& span = spans[y - by0];
            span.xs = span.xe = 0;
            const float yc = y + 0.5f;
            float left = static_cast<float>(tri.box.x) - 1, right = static_cast<float>(tri.box.x + tri.box.w) + 1;
            bool empty = false;
            for (int e = 0; e < 3; ++e) {
              const float val = tri.eb[e] * yc + tri.ec[e];
              if (tri.ea[e] > 0) left = std::max(left, -val / tri.ea[e]);
              else if (tri.ea[e] < 0) right = std::min(right, -val / tri.ea[e]);
              else if (val < 0 || (val == 0 && !tri.edgeIncludes[e])) empty = true;
            }
            if (empty || left >= right) continue;
            // Left edges take the centres on them, right edges do not: shared edges are painted once.
            span.xs = std::max(cxBegin, static_cast<int>(std::ceil(left - 0.5f)));
            span.xe = std::min(cxEnd, static_cast<int>(std::ceil(right - 0.5f)));
            // Texel coordinates in 16.16 as a function of the pixel alone, so a partial repaint
            // samples exactly what a whole one does.
            const float yf = static_cast<float>(y);
            span.u = RoundHalfAway(std::clamp(static_cast<double>(tri.u[0] + tri.u[2] * yf), -1e7, 1e7) * 65536);
            span.v = RoundHalfAway(std::clamp(static_cast<double>(tri.v[0] + tri.v[2] * yf), -1e7, 1e7) * 65536);
            span.inFrom = span.inEnd = span.xs;
            if (sampled && span.xs < span.xe) {
              // Samples whose texels and their neighbours lie inside: one run, the coordinates
              // being linear.
              const int n = span.xe - span.xs;
              int uFrom, uEnd, vFrom, vEnd;
              LinearRun(span.u + du * span.xs, du, inMin, uMax, n, uFrom, uEnd);
              LinearRun(span.v + dv * span.xs, dv, inMin, vMax, n, vFrom, vEnd);
              span.inFrom = span.xs + std::max(uFrom, vFrom);
              span.inEnd = std::max(span.inFrom, span.xs + std::min(uEnd, vEnd));
            }
          }
          // Column by column across the band: a turned picture is read along slanted lines, and
          // a narrow column's rows reuse each other's texels while they are still in the cache.
          const int tileColumns = sampled ? kTileColumns : cxEnd - cxBegin;
          for (int cx0 = cxBegin; cx0 < cxEnd; cx0 += tileColumns) {
          const int cx1 = std::min(cxEnd, cx0 + tileColumns);
          for (int y = by0; y < by1; ++y) {
            const RowSpan& span = spans[y - by0];
            const int xs = std::max(cx0, span.xs), xe = std::min(cx1, span.xe);
            if (xs >= xe) continue;
            uint32_t* d = target_.data() + static_cast<size_t>(y) * width_;
            const float yf = static_cast<float>(y);
            uint32_t buf[kChunk];
            int64_t u = span.u + du * xs, v = span.v + dv * xs;
            for (int x0 = xs; x0 < xe; x0 += kChunk) {
              const int k = std::min(kChunk, xe - x0);
              if (!t && !tri.flat) {
                // A gradient without a picture (glows, rays): the colours are the pixels. One that
                // changes only down the screen (a sky) has one colour along a row: the same sums
                // with nothing added across.
                if (acrossFlat) {
                  OverSpan(d + x0, GradientPixel(tri.col, static_cast<float>(x0), yf), k);
                  continue;
                }
                kKernels.gradientSpan(tri.col, x0, yf, k, buf);
                BlendSpan(d + x0, buf, k);
                continue;
              }
              if ((!t || t->uniform) && tri.flat) {
                // One colour over the whole triangle (a faint wedge of light): one pixel tinted.
                const uint32_t p = t ? t->pixels.front() : 0xFFFFFFFFu;
                OverSpan(d + x0, flat.identity ? p : TintPixel(p, flat.packed), k);
                continue;
              }
              if (!t) {
                FillSpan(buf, 0xFFFFFFFFu, k);
              } else if (t->uniform) {
                FillSpan(buf, t->pixels.front(), k);
              } else if (!sampled) {
                for (int i = 0; i < k; ++i, u += du, v += dv) buf[i] = clamped(u, v);
              } else {
                // The run inside goes to the vector kernel; the edges one by one.
                const int from = std::clamp(span.inFrom - x0, 0, k), end = std::clamp(span.inEnd - x0, from, k);
                for (int i = 0; i < from; ++i, u += du, v += dv) buf[i] = clamped(u, v);
                if (end > from) {
                  kKernels.sampleLine(texels, stride, static_cast<int32_t>(u), static_cast<int32_t>(v), static_cast<int32_t>(du),
                              static_cast<int32_t>(dv), end - from, buf + from);
                  u += du * (end - from);
                  v += dv * (end - from);
                }
                for (int i = end; i < k; ++i, u += du, v += dv) buf[i] = clamped(u, v);
              }
              if (tri.flat) {
                TintSpan(buf, k, flat);
              } else {
                // Each pixel tinted by the triangle's colour there, premultiplied as a tint's
                // factors are.
                uint32_t colours[kChunk];
                kKernels.gradientSpan(tri.col, x0, yf, k, colours);
                for (int i = 0; i < k; ++i) buf[i] = TintPixel(buf[i], colours[i]);
              }
              BlendSpan(d + x0, buf, k);
            }
          }
          }
          }
        }
        break;
      }
    }
  }
  if (skipped) hiddenSkipped_.fetch_add(skipped, std::memory_order_relaxed);
}

namespace {
// One frame's bands, claimed one at a time by whichever painting thread comes first.
struct BandRun {
  std::atomic<int> next{0}, done{0};
  int total = 0;
  const std::function<void(int)>* paint = nullptr;  // valid while a band is left to claim
};
}  // namespace

void SoftRenderDevice::RunBands(int bands, const std::function<void(int)>& paint) {
  auto run = std::make_shared<BandRun>();
  run->total = bands;
  run->paint = &paint;
  auto work = [run] {
    for (int b; (b = run->next++) < run->total;) {
      (*run->paint)(b);
      if (++run->done == run->total) run->done.notify_all();
    }
  };
  if (pool_)
    for (size_t i = 0; i < pool_->size(); ++i) pool_->Submit(work);
  work();
  // Waits for the bands still being painted, not for helpers yet to wake: on a busy machine one
  // may wake long after the others have painted everything, and then finds nothing left to do.
  // A band takes well under a millisecond: spinning a while wakes sooner than sleeping, and
  // keeps the processor, which yielding it on a busy machine would not.
  for (int spins = 0; run->done.load() < run->total; ++spins) {
    if (spins < 20000) {
#if defined(__SSE2__)
      _mm_pause();
#endif
      continue;
    }
    const int d = run->done.load();
    if (d < run->total) run->done.wait(d);
  }
}

uint64_t SoftRenderDevice::Fingerprint(const Command& c) const {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  };
  auto bits = [](double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
  };
  mix(c.kind | (uint64_t{c.blend} << 8) | (uint64_t{c.exact} << 9));
  mix((uint64_t(uint32_t(c.box.x)) << 32) | uint32_t(c.box.y));
  mix((uint64_t(uint32_t(c.box.w)) << 32) | uint32_t(c.box.h));
  mix(c.color);
  mix(c.texture ? c.texture->serial : 0);
  if (c.kind == Command::kCopy) {
    mix(bits(c.u0));
    mix(bits(c.du));
    mix(bits(c.v0));
    mix(bits(c.dv));
    mix((uint64_t(uint32_t(c.src.x)) << 32) | uint32_t(c.src.y));
    mix((uint64_t(uint32_t(c.src.w)) << 32) | uint32_t(c.src.h));
  } else if (c.kind == Command::kTriangles) {
    for (size_t k = c.firstTriangle; k < c.firstTriangle + c.triangleCount; ++k) {
      const Triangle& t = triangles_[k];
      for (int j = 0; j < 3; ++j) {
        mix(bits(t.ea[j]) ^ (bits(t.eb[j]) << 1));
        mix(bits(t.ec[j]));
        mix(bits(t.u[j]) ^ (bits(t.v[j]) << 1));
      }
      for (int j = 0; j < 4; ++j) mix(bits(t.col[j][0]) ^ bits(t.col[j][1]) ^ (bits(t.col[j][2]) << 1));
      mix(t.flatTint | (uint64_t{t.flat} << 32));
      mix((uint64_t(uint32_t(t.box.x)) << 32) | uint32_t(t.box.y));
      mix((uint64_t(uint32_t(t.box.w)) << 32) | uint32_t(t.box.h));
    }
  }
  return h;
}

// Drawings unchanged since last frame at either end of a band's list leave the pixels that only
// they touch as they were; of the ones in between, those changed, come or gone are repainted,
// with everything over and under them there.
size_t SoftRenderDevice::SamePrefix(const BandHistory& now, const BandHistory& last) {
  size_t same = 0;
  while (same < now.fingerprints.size() && same < last.fingerprints.size() && now.fingerprints[same] == last.fingerprints[same]) ++same;
  return same;
}

size_t SoftRenderDevice::SameSuffix(const BandHistory& now, const BandHistory& last, size_t same) {
  const size_t n = now.fingerprints.size(), m = last.fingerprints.size();
  size_t suffix = 0;
  while (suffix + same < n && suffix + same < m && now.fingerprints[n - 1 - suffix] == last.fingerprints[m - 1 - suffix]) ++suffix;
  return suffix;
}

namespace {
// Boxes closer than this are repainted as one: a drawing's fixed cost outweighs a thin strip.
constexpr int kDamageGap = 32;
// A band's changed drawings, now's times last frame's, up to which those kept are matched up
// when drawings came or went.
constexpr size_t kMaxAligned = 64 * 64;
}  // namespace

void SoftRenderDevice::Damage(const BandHistory& now, const BandHistory& last, size_t same, size_t suffix, const SDL_Rect& band,
                              std::vector<SDL_Rect>& out) {
  const size_t first = out.size();
  auto add = [&](const SDL_Rect& box) {
    const SDL_Rect r = Intersect(box, band);
    if (r.w > 0 && r.h > 0) out.push_back(r);
  };
  if (now.fingerprints.size() == last.fingerprints.size()) {
    // The same drawings in the same order, some of them changed (a tile's glint sliding along,
    // steam rising): a pixel that no changed drawing touches, before or after, is made of the
    // same drawings as before. A still one listed between changed ones (the floor under a
    // story's actors) is not repainted for them.
    for (size_t i = same; i + suffix < now.fingerprints.size(); ++i)
      if (now.fingerprints[i] != last.fingerprints[i]) {
        add(now.boxes[i]);
        add(last.boxes[i]);
      }
  } else if (const size_t n = now.fingerprints.size() - same - suffix, m = last.fingerprints.size() - same - suffix; n * m <= kMaxAligned) {
    // Drawings came or went (a spark, a puff of steam): the longest run of drawings kept in
    // order, matched up, is as it was; only the rest are damage.
    // Lengths of the longest such runs from each pair of places on.
    thread_local std::vector<uint16_t> runs;
    runs.assign((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return runs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        at(i, j) = now.fingerprints[same + i] == last.fingerprints[same + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && now.fingerprints[same + i] == last.fingerprints[same + j]) {
        ++i;
        ++j;
      } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
        add(now.boxes[same + i++]);
      } else {
        add(last.boxes[same + j++]);
      }
    }
  } else {
    for (const BandHistory* list : {&now, &last})
      for (size_t i = same; i + suffix < list->boxes.size(); ++i) add(list->boxes[i]);
  }
  // Merge boxes that overlap or nearly touch across, until the rest stand apart.
  std::sort(out.begin() + static_cast<ptrdiff_t>(first), out.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
  size_t kept = first;
  for (size_t i = first; i < out.size(); ++i) {
    const SDL_Rect r = out[i];
    if (kept > first && r.x <= out[kept - 1].x + out[kept - 1].w + kDamageGap) {
      SDL_Rect& u = out[kept - 1];
      const int x1 = std::max(u.x + u.w, r.x + r.w), y0 = std::min(u.y, r.y), y1 = std::max(u.y + u.h, r.y + r.h);
      u = {u.x, y0, x1 - u.x, y1 - y0};
    } else {
      out[kept++] = r;
    }
  }
  out.resize(kept);
}

namespace {
// Backdrops smaller than this are not worth their copies.
constexpr long kMinBackdropPixels = 16 * 1024;
}  // namespace

namespace {
// The pixels of rows [y0, y1) that a triangle may cover: where its corners and its edges' crossings
// of the two lines fall, a pixel more either side.
SDL_Rect SlabBox(const SoftRenderDevice::Triangle& t, int y0, int y1) {
  float x0 = 1e30f, x1 = -1e30f, top = 1e30f, bottom = -1e30f;
  auto add = [&](float x, float y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  };
  const float lines[2] = {static_cast<float>(y0), static_cast<float>(y1)};
  for (int e = 0; e < 3; ++e) {
    const float ax = t.px[e], ay = t.py[e], bx = t.px[(e + 1) % 3], by = t.py[(e + 1) % 3];
    if (ay >= lines[0] && ay <= lines[1]) add(ax, ay);
    for (float line : lines)
      if ((ay < line) != (by < line) && ay != by) add(ax + (bx - ax) * (line - ay) / (by - ay), line);
  }
  if (x0 > x1) return {0, 0, 0, 0};
  const int ix0 = static_cast<int>(std::floor(std::max(x0, -1e9f))) - 1, ix1 = static_cast<int>(std::ceil(std::min(x1, 1e9f))) + 1;
  const int iy0 = static_cast<int>(std::floor(std::max(top, -1e9f))) - 1, iy1 = static_cast<int>(std::ceil(std::min(bottom, 1e9f))) + 1;
  return Intersect({ix0, iy0, ix1 - ix0, iy1 - iy0}, {-(1 << 29), y0, 1 << 30, y1 - y0});
}
}  // namespace

long SoftRenderDevice::PaintBand(Backdrop& bd, const BandHistory& now, size_t same, const std::vector<SDL_Rect>& rects, const SDL_Rect& bounds) {
  long painted = 0;
  for (const SDL_Rect& r : rects) painted += static_cast<long>(r.w) * r.h;
  if (!damageTracking_) {
    for (const SDL_Rect& r : rects) Paint(r);
    return painted;
  }
  auto copyRows = [&](const SDL_Rect& area, bool save) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      uint32_t* t = target_.data() + static_cast<size_t>(y) * width_ + area.x;
      uint32_t* s = bd.pixels.data() + static_cast<size_t>(y - bd.area.y) * bd.area.w + (area.x - bd.area.x);
      if (save) std::memcpy(s, t, sizeof(uint32_t) * area.w);
      else std::memcpy(t, s, sizeof(uint32_t) * area.w);
    }
  };
  const size_t held = bd.fingerprints.size();
  const size_t lastSame = bd.lastSame;
  bd.lastSame = same;
  // Paints `area` whole from drawing `begin` on, keeping what the same leading drawings paint
  // there as the band's backdrop on the way.
  auto keep = [&](SDL_Rect area, size_t begin) {
    const size_t split = now.indices[same - 1] + 1;
    Paint(area, begin, split);
    bd.area = area;
    bd.pixels.resize(static_cast<size_t>(area.w) * area.h);
    copyRows(area, true);
    bd.fingerprints.assign(now.fingerprints.begin(), now.fingerprints.begin() + static_cast<ptrdiff_t>(same));
    Paint(area, split);
    return static_cast<long>(area.w) * area.h;
  };
  if (held > 0 && held <= now.fingerprints.size() && Contains(bd.area, bounds) &&
      std::equal(bd.fingerprints.begin(), bd.fingerprints.end(), now.fingerprints.begin())) {
    const size_t from = now.indices[held - 1] + 1;
    // More drawings over the held ones have stayed as they were two frames running (a popup's
    // dim come in over a screen that moves under it): when they cover enough of the band, the
    // backdrop takes them in, or they would be repainted wherever anything over them changes.
    long deeper = 0;
    if (same > held && same == lastSame)
      for (size_t i = held; i < same; ++i) deeper += static_cast<long>(now.boxes[i].w) * now.boxes[i].h;
    if (deeper < kMinBackdropPixels) {
      for (const SDL_Rect& r : rects) {
        copyRows(r, false);
        Paint(r, from);
      }
      return painted;
    }
    copyRows(bd.area, false);
    return keep(bd.area, from);
  }
  if (held > 0 && (held > now.fingerprints.size() || !std::equal(bd.fingerprints.begin(), bd.fingerprints.end(), now.fingerprints.begin()))) {
    bd.fingerprints.clear();
    bd.pixels = {};  // what was under has changed: its copy serves no more
  }
  // The same leading drawings stayed unchanged two frames running: keep what they paint, over
  // the whole band, so that the damage may wander about it from frame to frame.
  if (same > 0 && same == lastSame && static_cast<long>(bounds.w) * bounds.h >= kMinBackdropPixels) return keep(bd.band, 0);
  for (const SDL_Rect& r : rects) Paint(r);
  return painted;
}

void SoftRenderDevice::KeepScaledCopies() {
  ++frame_;
  if (!damageTracking_) return;
  std::unordered_set<uint64_t> seen;
  for (size_t i = 0; i < commands_.size(); ++i) {
    Command& c = commands_[i];
    // An untinted picture at its own size is copied straight from its texture.
    // One colour a row (a panel's middle) is as cheap to draw again as to keep.
    if (c.kind != Command::kCopy || c.rowsUniform || (c.exact && c.color == 0xFFFFFFFFu) || static_cast<long>(c.box.w) * c.box.h < kMinKeptPixels)
      continue;
    const uint64_t key = fingerprints_[i];
    if (!seen.insert(key).second) continue;
    if (auto it = scaled_.find(key); it != scaled_.end()) {
      it->second.frame = frame_;
      c.scaled = &it->second;
      continue;
    }
    // Kept from its second frame on: a tween's sizes come once each.
    const size_t bytes = sizeof(uint32_t) * c.box.w * c.box.h;
    if (!seenScaled_.count(key) || scaledBytes_ + bytes > kMaxKeptBytes) continue;
    ScaledCopy& k = scaled_[key];
    k.pixels.resize(static_cast<size_t>(c.box.w) * c.box.h);
    k.made.assign(c.box.h, 0);
    k.frame = frame_;
    scaledBytes_ += bytes;
    c.scaled = &k;
  }
  // Copies not drawn this frame are gone (or changed): forget them.
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.frame != frame_) {
      scaledBytes_ -= sizeof(uint32_t) * it->second.pixels.size();
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  seenScaled_ = std::move(seen);
}

void SoftRenderDevice::Finish() {
  LargeBlocks::Trim();
  static const bool trace = getenv("TAVORO_PAINT_TRACE") != nullptr;
  const auto traceStart = std::chrono::steady_clock::now();
  paintedPixels_ = 0;
  hiddenSkipped_ = 0;
  if (!commands_.empty()) {
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    fingerprints_.resize(commands_.size());
    solidIndices_.clear();
    for (size_t i = 0; i < commands_.size(); ++i) {
      fingerprints_[i] = Fingerprint(commands_[i]);
      if (commands_[i].solid.w > 0) solidIndices_.push_back(i);
    }
    KeepScaledCopies();
    if (static_cast<int>(previous_.size()) != bands) {
      previous_.assign(bands, {});
      current_.assign(bands, {});
      backdrops_.assign(bands, {});
    }
    std::atomic<long> painted{0};
    const std::function<void(int)> paintBand = [&](int b) {
      {
        const int y0 = b * kBandRows, y1 = std::min(height_, (b + 1) * kBandRows);
        const SDL_Rect band{0, y0, width_, y1 - y0};
        BandHistory& now = current_[b];
        now.fingerprints.clear();
        now.boxes.clear();
        now.indices.clear();
        for (size_t i = 0; i < commands_.size(); ++i) {
          const Command& c = commands_[i];
          if (c.box.y >= y1 || c.box.y + c.box.h <= y0) continue;
          SDL_Rect box = Intersect(c.box, band);
          if (c.kind == Command::kTriangles) {
            // The triangles' own boxes in this band: a turned limb's box is mostly empty here.
            int bx0 = width_, by0 = y1, bx1 = 0, by1 = y0;
            for (size_t k = c.firstTriangle; k < c.firstTriangle + c.triangleCount; ++k) {
              const SDL_Rect r = Intersect(triangles_[k].box, SlabBox(triangles_[k], y0, y1));
              if (r.w <= 0 || r.h <= 0) continue;
              bx0 = std::min(bx0, r.x);
              by0 = std::min(by0, r.y);
              bx1 = std::max(bx1, r.x + r.w);
              by1 = std::max(by1, r.y + r.h);
            }
            if (bx0 >= bx1) continue;
            box = {bx0, by0, bx1 - bx0, by1 - by0};
          }
          now.fingerprints.push_back(fingerprints_[i]);
          now.boxes.push_back(box);
          now.indices.push_back(i);
        }
        const bool tracked = damageTracking_ && previous_[b].valid;
        const size_t same = tracked ? SamePrefix(now, previous_[b]) : 0;
        const size_t suffix = tracked ? SameSuffix(now, previous_[b], same) : 0;
        now.damage.clear();
        if (tracked) Damage(now, previous_[b], same, suffix, band, now.damage);
        else now.damage.push_back(band);
        // Damage wholly under an opaque part of a drawing that is as it was, with all drawn over
        // it, looks as it did (what changes under a screen's cover, say): nothing to repaint.
        for (size_t k = now.indices.size() - suffix; k < now.indices.size() && !now.damage.empty(); ++k) {
          const Command& c = commands_[now.indices[k]];
          std::erase_if(now.damage, [&](const SDL_Rect& r) { return Hides(c, r); });
        }
        now.valid = true;
        if (!now.damage.empty()) {
          int bx0 = width_, by0 = y1, bx1 = 0, by1 = y0;
          for (const SDL_Rect& r : now.damage) {
            bx0 = std::min(bx0, r.x);
            by0 = std::min(by0, r.y);
            bx1 = std::max(bx1, r.x + r.w);
            by1 = std::max(by1, r.y + r.h);
          }
          backdrops_[b].band = band;
          painted += PaintBand(backdrops_[b], now, same, now.damage, {bx0, by0, bx1 - bx0, by1 - by0});
        }
        std::swap(now, previous_[b]);
      }
    };
    RunBands(bands, paintBand);
    paintedPixels_ = painted;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - traceStart).count();
    if (trace && ms > 8) {
      fprintf(stderr, "TRACE frame %.1f ms painted %ld px, %zu commands\n", ms, paintedPixels_, commands_.size());
      for (auto& c : commands_) {
        if ((long)c.box.w * c.box.h < 40000) continue;
        fprintf(stderr, "TRACE   kind %d blend %d covers %d exact %d box %d,%d %dx%d color %08x tex %dx%d op %d src %dx%d du %.3f dv %.3f tris %zu\n", c.kind, c.blend, c.covers, c.exact, c.box.x, c.box.y, c.box.w, c.box.h, c.color,
                c.texture ? c.texture->width : 0, c.texture ? c.texture->height : 0, c.texture ? (int)c.texture->opaque : -1, c.src.w, c.src.h, c.du, c.dv, c.triangleCount);
      }
    }
  }
  commands_.clear();
  triangles_.clear();
  for (Texture* t : graveyard_) delete t;
  graveyard_.clear();
}

bool SoftRenderDevice::ReadPixels(uint32_t* pixels, int pitch) {
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = target_.data() + static_cast<size_t>(y) * width_;
    auto* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < width_; ++x) d[x] = Unpremultiply(s[x]);
  }
  return true;
}

void SoftRenderDevice::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  target_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
  clip_ = {0, 0, width_, height_};
  // Nothing painted before matches the new output.
  previous_.clear();
  current_.clear();
  backdrops_.clear();
}

void SoftRenderDevice::OutputSize(int& width, int& height) const {
  width = width_;
  height = height_;
}

uint32_t SoftRenderDevice::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Unpremultiply(target_[static_cast<size_t>(y) * width_ + x]);
}

}  // namespace Tavoro
