// The recycling scroll list with 10,000 cells made from a realistic cell template (a panel with a
// picture, a label and a button, "Prefabs/ScrollListTestCell") scrolled at fling speed: list work
// per frame (moving, recycling and refilling views, plus the engine's frame over the screen) and
// the objects made and freed per frame once the pool is warm (the goal is none).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <unordered_map>

#include "engine/scene/World.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"

namespace {

using namespace Tavoro;

constexpr double kFrame = 1.0 / 60.0;

// Fills cells the way a map screen does: a name, a picture, a tint and a button bound to the cell.
class BenchSource : public IScrollListDataSource {
 public:
  CellTemplate tmpl;
  std::vector<std::shared_ptr<Sprite>> pictures;
  int taps = 0;

  int GetNumberOfCells(ScrollList&) override { return 10000; }
  float GetCellViewSize(ScrollList&, int dataIndex) override { return dataIndex % 5 == 0 ? 260.0f : 200.0f; }
  GameObject* GetCellView(ScrollList& list, int dataIndex, int) override {
    GameObject* view = list.GetCellView(tmpl);
    if (!view) return nullptr;
    Parts& p = parts_[view];
    if (!p.label) {
      p.panel = view->GetComponent<Image>();
      p.picture = view->Find("Picture")->GetComponent<Image>();
      p.label = view->Find("Label")->GetComponent<Text>();
      p.button = view->Find("Button")->GetComponent<Button>();
    }
    p.label->SetText("Chapter " + std::to_string(dataIndex + 1));
    p.picture->SetSprite(pictures[static_cast<size_t>(dataIndex) % pictures.size()]);
    p.panel->color = dataIndex % 2 ? Color{1, 0.9f, 0.75f, 1} : Color::White();
    p.button->interactable = dataIndex % 7 != 3;
    p.button->RemoveAllListeners();
    p.button->AddListener([this] { ++taps; });
    return view;
  }

 private:
  struct Parts {
    Image* panel = nullptr;
    Image* picture = nullptr;
    Text* label = nullptr;
    Button* button = nullptr;
  };
  std::unordered_map<const GameObject*, Parts> parts_;
};

// A portrait canvas holding one 1000 x 1400 vertical list of 10,000 cells.
struct Screen {
  World world{TAVORO_ASSETS_DIR};
  ScrollList* list = nullptr;
  BenchSource source;
  Screen() {
    auto canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<Canvas>();
    world.Attach(canvas, nullptr);
    auto node = GameObject::Create("List", true);
    node->transform().SetSizeDelta({1000, 1400});
    list = node->AddComponent<ScrollList>();
    list->spacing = 18;
    list->paddingStart = list->paddingEnd = 24;
    world.Attach(node, canvas.get());
    source.tmpl = CellTemplate::FromPath("Prefabs/ScrollListTestCell");
    for (const char* p : {"Image/icons/coin", "Image/icons/gift", "Image/icons/bomb", "Image/icons/hint", "Image/ui/star"})
      source.pictures.push_back(world.resources().Load<Sprite>(p));
    list->SetDataSource(&source);
    list->ReloadData();
  }
};

// Steady scrolling at `speed` units per second, turning at the ends.
void BM_ScrollListAtFlingSpeed(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  Screen s;
  const double speed = static_cast<double>(state.range(0));
  double position = 0, direction = 1;
  auto frame = [&] {
    position += direction * speed * kFrame;
    if (position > s.list->ScrollSize() || position < 0) {
      direction = -direction;
      position = std::clamp(position, 0.0, s.list->ScrollSize());
    }
    s.list->SetScrollPosition(position);
    s.world.Step(kFrame);
  };
  for (int i = 0; i < 600; ++i) frame();  // warm the pool
  const long made = GameObject::MadeCount(), freed = GameObject::FreedCount();
  const long shown = s.list->stats().cellsShown;
  for (auto _ : state) frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["made_per_frame"] = static_cast<double>(GameObject::MadeCount() - made) / frames;
  state.counters["freed_per_frame"] = static_cast<double>(GameObject::FreedCount() - freed) / frames;
  state.counters["cells_in_per_frame"] = static_cast<double>(s.list->stats().cellsShown - shown) / frames;
  state.counters["views"] = static_cast<double>(s.list->stats().viewsMade);
}
BENCHMARK(BM_ScrollListAtFlingSpeed)->Arg(4000)->Arg(12000)->Unit(benchmark::kMicrosecond);

// Real flings through the pointer: a quick drag every 40 frames, inertia and the elastic ends in
// between (the list's own motion on the game clock).
void BM_ScrollListFlings(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  Screen s;
  long n = 0;
  auto frame = [&] {
    if (n++ % 40 == 0) {
      const bool down = (n / 4000) % 2 == 0;
      UiInput::Drag(s.world, {0, down ? -500.0f : 500.0f}, {0, down ? 500.0f : -500.0f}, 0.08);
    }
    s.world.Step(kFrame);
  };
  for (int i = 0; i < 600; ++i) frame();
  const long made = GameObject::MadeCount(), freed = GameObject::FreedCount();
  const long shown = s.list->stats().cellsShown;
  double fastest = 0;
  for (auto _ : state) {
    frame();
    fastest = std::max(fastest, static_cast<double>(std::fabs(s.list->Velocity())));
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["made_per_frame"] = static_cast<double>(GameObject::MadeCount() - made) / frames;
  state.counters["freed_per_frame"] = static_cast<double>(GameObject::FreedCount() - freed) / frames;
  state.counters["cells_in_per_frame"] = static_cast<double>(s.list->stats().cellsShown - shown) / frames;
  state.counters["top_speed"] = fastest;
}
BENCHMARK(BM_ScrollListFlings)->Unit(benchmark::kMicrosecond);

// A reload from the start: every size asked again and the viewport refilled from the warm pool.
void BM_ScrollListReload(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  Screen s;
  for (auto _ : state) s.list->ReloadData();
  state.counters["cells"] = s.list->NumberOfCells();
}
BENCHMARK(BM_ScrollListReload)->Unit(benchmark::kMicrosecond);

}  // namespace
