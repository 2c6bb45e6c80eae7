// The data source of the scroll list test scene: numbered cells of a few sizes, pictures and
// colours, whose buttons say which cell they belong to, so that a scripted run can prove that
// drags scroll, taps still reach the cells and recycled views show the right cell.
#include <spdlog/spdlog.h>

#include <unordered_map>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ResourceField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

class ScrollListTestSource : public Component, public IScrollListDataSource {
 public:
  ScrollList* list = nullptr;
  CellTemplate cellTemplate;
  int count = 100;
  // Cell sizes, used in turn.
  std::vector<float> sizes{200};
  std::vector<std::shared_ptr<Sprite>> pictures;
  std::vector<Color> colors;
  std::string labelFormat = "Row {}";
  // Shows what was tapped.
  Text* status = nullptr;

  void Awake() override {
    if (list) list->SetDataSource(this);
    else spdlog::warn("ScrollListTestSource {}: no list", gameObject()->Path());
  }

  int GetNumberOfCells(ScrollList&) override { return count; }

  float GetCellViewSize(ScrollList&, int dataIndex) override {
    return sizes.empty() ? 200.0f : sizes[static_cast<size_t>(dataIndex) % sizes.size()];
  }

  GameObject* GetCellView(ScrollList& scroller, int dataIndex, int) override {
    GameObject* view = scroller.GetCellView(cellTemplate);
    if (!view) return nullptr;
    Parts& p = PartsOf(view);
    if (p.label) p.label->SetText(fmt::format(fmt::runtime(labelFormat), dataIndex + 1));
    if (p.picture && !pictures.empty()) p.picture->SetSprite(pictures[static_cast<size_t>(dataIndex) % pictures.size()]);
    if (p.panel && !colors.empty()) p.panel->color = colors[static_cast<size_t>(dataIndex) % colors.size()];
    if (p.button) {
      p.button->RemoveAllListeners();
      p.button->AddListener([this, dataIndex] { Tapped(dataIndex); });
    }
    return view;
  }

  void JumpTo(const std::string& arg) {
    if (!list) return;
    const int index = std::atoi(arg.c_str()) - 1;
    list->JumpToDataIndex(index, 0.5f, 0.5f, false, Ease::InOutSine, 0.6f, [index] { spdlog::info("ScrollListTest: jumped to row {}", index + 1); });
  }

 private:
  struct Parts {
    Image* panel = nullptr;
    Image* picture = nullptr;
    Text* label = nullptr;
    Button* button = nullptr;
  };

  // Views are recycled, so their parts are looked up once per view.
  Parts& PartsOf(GameObject* view) {
    auto [it, made] = parts_.try_emplace(view);
    if (made) {
      it->second.panel = view->GetComponent<Image>();
      if (GameObject* g = view->Find("Picture")) it->second.picture = g->GetComponent<Image>();
      if (GameObject* g = view->Find("Label")) it->second.label = g->GetComponent<Text>();
      if (GameObject* g = view->Find("Button")) it->second.button = g->GetComponent<Button>();
    }
    return it->second;
  }

  void Tapped(int dataIndex) {
    const std::string text = fmt::format(fmt::runtime(labelFormat), dataIndex + 1) + " tapped";
    spdlog::info("ScrollListTest: {}", text);
    if (status) status->SetText(text);
  }

  std::unordered_map<const GameObject*, Parts> parts_;
};

TAVORO_COMPONENT(ScrollListTestSource, "") {
  t.Field("list", &ScrollListTestSource::list);
  t.Field("cellTemplate", &ScrollListTestSource::cellTemplate);
  t.Field("count", &ScrollListTestSource::count);
  t.Field("sizes", &ScrollListTestSource::sizes);
  t.Field("pictures", &ScrollListTestSource::pictures);
  t.Field("colors", &ScrollListTestSource::colors);
  t.Field("labelFormat", &ScrollListTestSource::labelFormat);
  t.Field("status", &ScrollListTestSource::status);
  t.Method("JumpTo", &ScrollListTestSource::JumpTo);
}

}  // namespace Tavoro
