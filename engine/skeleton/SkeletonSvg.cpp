/*
 * Turns skeleton poses into the text of one SVG picture. SkeletonContactSheetSvg steps a fresh
 * player through an animation, gathers the meshes and a caption per pose, and hands both lists to
 * MeshFramesToSvg. That function measures the frames together to get a shared cell size, embeds
 * every distinct sprite once through Base64, then draws the quads as references to those pictures.
 */
#include "engine/skeleton/SkeletonSvg.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/skeleton/SkeletonAnimation.h"

namespace Tavoro {

namespace {
std::string Base64(const std::vector<char>& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Plain char may be signed: without the unsigned casts a byte such as 0xFF would widen to a
    // negative number and overwrite the bits of its neighbours.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  // One byte left over gives two characters and "==", two give three and "=", so the length stays
  // a multiple of four.
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}
}  // namespace

std::string MeshFramesToSvg(const std::vector<std::vector<MeshBatch>>& frames, const std::vector<std::string>& captions, int columns, float zoom) {
  // The bounds start inside out so the first vertex replaces them; if there is none, minX stays
  // above maxX and the 100 by 100 box below stands in.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (auto& f : frames)
    for (auto& b : f)
      for (auto& v : b.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
      }
  if (minX > maxX) minX = minY = 0, maxX = maxY = 100;
  const float margin = 20, captionH = 28;
  // All cells share one size and one zoom, so poses can be compared across frames. Bounds 200 wide
  // and 300 high at zoom 0.5 give a cell of 140 by 218.
  const float cellW = (maxX - minX) * zoom + 2 * margin, cellH = (maxY - minY) * zoom + 2 * margin + captionH;
  // Keeps columns between 1 and the frame count, so the divisions and remainders below never meet
  // a zero.
  columns = std::max(1, std::min<int>(columns, static_cast<int>(std::max<size_t>(frames.size(), 1))));
  // Rounds up: 13 frames in 6 columns take (13 + 5) / 6 = 3 rows.
  const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" << std::ceil(cellW * columns)
      << "\" height=\"" << std::ceil(cellH * std::max(rows, 1)) << "\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#BFE6FF\"/>\n<defs>\n";
  std::map<const Sprite*, int> ids;
  for (auto& f : frames)
    for (auto& b : f)
      if (b.sprite && !ids.count(b.sprite.get())) {
        const int id = static_cast<int>(ids.size());
        ids[b.sprite.get()] = id;
        svg << "<image id=\"p" << id << "\" width=\"" << b.sprite->width << "\" height=\"" << b.sprite->height
            << "\" preserveAspectRatio=\"none\" xlink:href=\"data:" << (b.sprite->isSvg ? "image/svg+xml" : "image/png") << ";base64,"
            << Base64(b.sprite->bytes) << "\"/>\n";
      }
  svg << "</defs>\n";
  int filterId = 0;
  for (size_t fi = 0; fi < frames.size(); ++fi) {
    // (ox, oy) is where the skeleton's origin falls in this cell: minX lands on the left margin
    // and, with y flipped, maxY on the top one.
    const float ox = (fi % columns) * cellW + margin - minX * zoom;
    const float oy = (fi / columns) * cellH + margin + maxY * zoom;
    svg << "<rect x=\"" << (fi % columns) * cellW + 2 << "\" y=\"" << (fi / columns) * cellH + 2 << "\" width=\"" << cellW - 4
        << "\" height=\"" << cellH - 4 << "\" fill=\"none\" stroke=\"#7FB8DD\" stroke-width=\"2\"/>\n";
    for (auto& b : frames[fi]) {
      // The matrix below divides by the picture's width and height, so neither may be zero.
      if (!b.sprite || b.sprite->width <= 0 || b.sprite->height <= 0) continue;
      for (size_t q = 0; q + 3 < b.vertices.size(); q += 4) {
        // Quads are top-left, top-right, bottom-right, bottom-left of the picture.
        auto screen = [&](Vec2 p) { return Vec2{ox + p.x * zoom, oy - p.y * zoom}; };
        const Vec2 tl = screen(b.vertices[q].position), tr = screen(b.vertices[q + 1].position), bl = screen(b.vertices[q + 3].position);
        const float w = static_cast<float>(b.sprite->width), h = static_cast<float>(b.sprite->height);
        // The first vertex's colour stands for the whole quad: its r, g and b go into a filter,
        // its alpha into the opacity.
        const Color c = b.vertices[q].color;
        std::string filter;
        if (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f) {
          svg << "<filter id=\"f" << filterId << "\"><feColorMatrix type=\"matrix\" values=\"" << c.r << " 0 0 0 0 0 " << c.g
              << " 0 0 0 0 0 " << c.b << " 0 0 0 0 0 1 0\"/></filter>\n";
          // The counter runs on across frames, because an id must be unique in the whole document.
          filter = " filter=\"url(#f" + std::to_string(filterId++) + ")\"";
        }
        // Maps picture pixels to the sheet: (0, 0) goes to tl, (w, 0) to tr and (0, h) to bl. A 64
        // pixel wide picture whose top edge runs from x 10 to x 42 gets (42 - 10) / 64 = 0.5 as
        // its first number. Three corners fix the mapping, so the fourth is not read.
        svg << "<use xlink:href=\"#p" << ids[b.sprite.get()] << "\" transform=\"matrix(" << (tr.x - tl.x) / w << " " << (tr.y - tl.y) / w << " "
            << (bl.x - tl.x) / h << " " << (bl.y - tl.y) / h << " " << tl.x << " " << tl.y << ")\" opacity=\"" << c.a << "\"" << filter << "/>\n";
      }
    }
    if (fi < captions.size())
      svg << "<text x=\"" << (fi % columns) * cellW + 10 << "\" y=\"" << (fi / columns + 1) * cellH - 10
          << "\" font-family=\"sans-serif\" font-size=\"18\" fill=\"#24527A\">" << captions[fi] << "</text>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

std::string SkeletonContactSheetSvg(std::shared_ptr<const SkeletonData> data, const std::string& animation, int frames, float seconds,
                                    const std::string& skin, int columns, float zoom) {
  if (!data) return {};
  const auto* anim = data->FindAnimation(animation);
  if (!anim) {
    spdlog::error("Skeleton {}: no animation {} to draw", data->path, animation);
    return {};
  }
  if (seconds <= 0) seconds = anim->duration;
  frames = std::max(frames, 1);
  SkeletonAnimation player;
  player.defaultMix = 0;
  player.SetSkeletonData(data);
  if (!skin.empty()) player.SetSkin(skin);
  player.SetAnimation(0, animation, false);
  std::vector<std::vector<MeshBatch>> poses;
  std::vector<std::string> captions;
  // The first pose is at the start and the last at the end, so 6 poses over 1.5 seconds are 0.3
  // apart. A single pose has no step to divide by.
  const float step = frames > 1 ? seconds / (frames - 1) : 0;
  for (int i = 0; i < frames; ++i) {
    if (i > 0) player.Advance(step);
    poses.emplace_back();
    player.CollectMeshes(poses.back());
    std::ostringstream cap;
    cap.precision(2);
    cap << std::fixed << animation << " " << player.TrackTime(0) << " s";
    captions.push_back(cap.str());
  }
  return MeshFramesToSvg(poses, captions, columns, zoom);
}

}  // namespace Tavoro
