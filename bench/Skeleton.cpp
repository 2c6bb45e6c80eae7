#include <benchmark/benchmark.h>

#include <string>

#include "engine/skeleton/SkeletonAnimation.h"

namespace Tavoro {
namespace {

// A 30-bone character: a spine of 6 and four limbs of 6, one picture slot per bone, an animation
// that turns every bone, swaps an attachment and moves the draw order.
std::shared_ptr<SkeletonData> MakeCharacter() {
  nlohmann::ordered_json doc;
  auto& bones = doc["bones"] = nlohmann::ordered_json::array();
  bones.push_back({{"name", "b0"}});
  for (int i = 1; i < 30; ++i) {
    const int parent = i < 6 ? i - 1 : (i % 6 == 0 ? 3 : i - 1);
    bones.push_back({{"name", "b" + std::to_string(i)}, {"parent", "b" + std::to_string(parent)}, {"x", 20}, {"y", 5}, {"rotation", 10}});
  }
  auto& slots = doc["slots"] = nlohmann::ordered_json::array();
  nlohmann::ordered_json skin, anim;
  for (int i = 0; i < 30; ++i) {
    const std::string n = "b" + std::to_string(i);
    slots.push_back({{"name", n}, {"bone", n}, {"attachment", "a"}});
    skin[n]["a"] = {{"picture", "p"}, {"size", {40, 60}}, {"pivot", {20, 5}}};
    skin[n]["b"] = {{"picture", "p"}, {"size", {40, 50}}};
    anim["bones"][n]["rotate"] = {{{"t", 0}, {"angle", 0}, {"ease", "InOutSine"}}, {{"t", 0.5}, {"angle", 15}, {"ease", "InOutSine"}}, {{"t", 1}, {"angle", 0}}};
    anim["bones"][n]["translate"] = {{{"t", 0}, {"x", 0}, {"y", 0}}, {{"t", 1}, {"x", 3}, {"y", 2}}};
  }
  anim["slots"]["b4"]["attachment"] = {{{"t", 0}, {"name", "a"}}, {{"t", 0.5}, {"name", "b"}}};
  anim["slots"]["b4"]["color"] = {{{"t", 0}, {"color", "#ffffffff"}}, {{"t", 1}, {"color", "#ff8080c0"}}};
  anim["drawOrder"] = {{{"t", 0.5}, {"front", {"b2"}}}};
  anim["events"] = {{{"t", 0.25}, {"name", "step"}}};
  doc["skins"]["default"] = skin;
  doc["animations"]["run"] = anim;
  auto data = ParseSkeletonData(doc, "bench", nullptr);
  // No resources here: give every attachment the same in-memory picture.
  auto sprite = std::make_shared<Sprite>();
  sprite->path = "p";
  sprite->width = 40;
  sprite->height = 60;
  for (auto& s : data->skins)
    for (auto& [slot, atts] : s.attachments)
      for (auto& [name, a] : atts) a.sprite = sprite;
  return data;
}

// One frame of 20 characters: advance the tracks, pose, and collect the triangles to draw.
void BM_TwentySkeletonsUpdateAndCollect(benchmark::State& state) {
  auto data = MakeCharacter();
  std::vector<std::unique_ptr<SkeletonAnimation>> crowd;
  for (int i = 0; i < 20; ++i) {
    crowd.push_back(std::make_unique<SkeletonAnimation>());
    crowd.back()->SetSkeletonData(data);
    crowd.back()->SetAnimation(0, "run", true);
    crowd.back()->Advance(i * 0.037f);
  }
  std::vector<MeshBatch> meshes;
  for (auto _ : state) {
    size_t vertices = 0;
    for (auto& s : crowd) {
      s->Advance(1.0f / 60);
      meshes.clear();
      s->CollectMeshes(meshes);
      for (auto& b : meshes) vertices += b.vertices.size();
    }
    benchmark::DoNotOptimize(vertices);
  }
}
BENCHMARK(BM_TwentySkeletonsUpdateAndCollect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tavoro
