/*
 * Checks that a cell template, whether it comes from a reference, a path, a node in a scene file
 * or a function, makes live copies that stand apart from their source. A scene and a prefab are
 * written to a temporary folder and loaded, which fills the template fields of a holder component;
 * other templates are built directly. Make creates the object, which is then attached under the
 * canvas before its name, state and references are checked. Faults are expected as an empty
 * template and a single log line.
 */
#include "engine/ui/CellTemplate.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/Harness.h"

namespace Tavoro {

// Holds cell templates read from a file, and counts taps bound to it.
class TemplateHolder : public Component {
 public:
  // The scene fills this one and the next from node references, and byPath from a plain path
  // string.
  CellTemplate inside;
  CellTemplate outer;
  CellTemplate byPath;
  int hits = 0;
  void Hit() { ++hits; }
};

// The names given here are the ones the scene text uses: the fields as keys of the component, and
// Hit as the method of a button's onClick entry.
TAVORO_COMPONENT(TemplateHolder, "") {
  t.Field("inside", &TemplateHolder::inside);
  t.Field("outer", &TemplateHolder::outer);
  t.Field("byPath", &TemplateHolder::byPath);
  t.Method("Hit", &TemplateHolder::Hit);
}

namespace {

using Test::Harness;

// A scene keeping two template nodes under an inactive holder: Card refers to its own children
// and to the scene's Title; Outer only to the Title.
const char* kScene = R"({"roots": [
  {"name": "Title", "rect": {}, "components": [{"type": "Image"}, {"type": "TemplateHolder"}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"},
      {"type": "TemplateHolder", "inside": {"ref": "Templates/Card"}, "outer": {"ref": "Templates/Item[1]"}, "byPath": "Prefabs/Card"}],
   "children": [
    {"name": "Templates", "active": false, "rect": {}, "children": [
      {"name": "Card", "active": false, "rect": {"size": [100, 100]},
       "components": [{"type": "Image"}, {"type": "TemplateHolder"},
         {"type": "Button", "targetGraphic": {"ref": "Templates/Card/Face[1]"},
          "onClick": [{"target": "Templates/Card", "method": "Hit"}, {"target": "/Title", "method": "Hit"}]}],
       "children": [{"name": "Face", "rect": {}, "components": [{"type": "Image"}]},
                    {"name": "Face", "rect": {}, "components": [{"type": "Image", "color": "#ff0000"}]}]},
      {"name": "Item", "rect": {}},
      {"name": "Item", "rect": {}, "components": [{"type": "Button", "targetGraphic": {"ref": "/Title"}}]},
      {"name": "Instance", "prefab": "Prefabs/Card"}]}]}]})";

// The root is named PrefabCard although the file is Card, so a copy's name tells whether it came
// from this file or from the scene's Card node.
const char* kCardPrefab = R"({"name": "PrefabCard", "rect": {"size": [80, 80]}, "components": [{"type": "Image"}],
  "children": [{"name": "Inner", "rect": {}}]})";

struct TemplateScene {
  // Declared before the harness so that it is destroyed after it: the folder outlives whatever was
  // loaded from it.
  Test::TempDir dir;
  std::unique_ptr<Harness> h;
  TemplateHolder* holder = nullptr;
  TemplateScene() {
    Write("Scenes/T.json", kScene);
    Write("Prefabs/Card.json", kCardPrefab);
    // This file really exists, so a template made from it can only be refused for its path, not
    // for being missing.
    Write("Scenes/NotATemplate.json", R"({"roots": []})");
    h = std::make_unique<Harness>(dir.path());
    h->Load("T");
    // A plain pointer into the loaded scene, valid only while the harness lives.
    holder = h->Find("Canvas")->GetComponent<TemplateHolder>();
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir.path() / rel;
    // An output stream does not create folders, so the parents come first. The stream below is a
    // temporary that closes at the end of its statement, so the text is on disk before the scene
    // is loaded.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Make leaves the new object without a parent. Attaching it under the active Canvas is what lets
  // it count as active in the hierarchy.
  GameObject* Made(const CellTemplate& t) { return h->world().Attach(t.Make(h->world()), h->Find("Canvas")); }
};

TEST(CellTemplate, ANodeByReferenceIsCopiedWithItsOwnReferences) {
  TemplateScene s;
  ASSERT_TRUE(s.holder->inside.valid());
  // One line for Card, whose click binding names the Title, and one for Item[1], whose
  // targetGraphic does. Both are there before the first copy is made.
  EXPECT_EQ(s.h->LogCount("reference \"/Title\" leads outside the template"), 2) << "one line per template that has one";

  // The same node reached in two ways, by a reference in the scene and from the live object, must
  // give the same result.
  for (const CellTemplate& t : {s.holder->inside, CellTemplate::FromNode(s.h->Find("Canvas/Templates/Card"))}) {
    GameObject* copy = s.Made(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Card");
    EXPECT_TRUE(copy->activeInHierarchy()) << "the copy is live although the template node is not";
    auto* button = copy->GetComponent<Button>();
    // The two children share the name Face and the index counts from 0, so this is the second one.
    // A copy that lost the index would point at the first.
    EXPECT_EQ(button->targetGraphic, copy->Find("Face[1]")->GetComponent<Image>()) << "its own child, not the template's";
    ASSERT_EQ(button->onClick.size(), 1u) << "the binding to the Title is dropped";
    EXPECT_TRUE(button->Click());
    // One click lands on the copy alone. The template and the Title stay at 0, so no binding still
    // leads back to the original.
    EXPECT_EQ(copy->GetComponent<TemplateHolder>()->hits, 1);
    EXPECT_EQ(s.h->Find("Canvas/Templates/Card")->GetComponent<TemplateHolder>()->hits, 0);
    EXPECT_EQ(s.h->Find("Title")->GetComponent<TemplateHolder>()->hits, 0);
  }
  EXPECT_EQ(s.h->LogCount("unresolved reference"), 0) << "copies resolve every reference they keep";

  GameObject* outer = s.Made(s.holder->outer);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->GetComponent<Button>()->targetGraphic, nullptr) << "a reference outside the template is left empty";
}

TEST(CellTemplate, PathsMakeTheTemplateFileAndShareOnePool) {
  TemplateScene s;
  ASSERT_TRUE(s.holder->byPath.valid());
  GameObject* a = s.Made(s.holder->byPath);
  EXPECT_EQ(a->name(), "PrefabCard");
  EXPECT_NE(a->Find("Inner"), nullptr);
  // The two templates are built apart, one by the loader and one here, yet equal paths give equal
  // keys. A template from a scene node has a different one.
  EXPECT_EQ(s.holder->byPath.key(), CellTemplate::FromPath("Prefabs/Card").key()) << "one pool for one file";
  EXPECT_NE(s.holder->inside.key(), s.holder->byPath.key());

  int made = 0;
  auto fn = CellTemplate::FromFunction([&] { ++made; return GameObject::Create("Coded", true); }, "coded");
  EXPECT_EQ(s.Made(fn)->name(), "Coded");
  // The function runs once for the one Make, so building the template did not call it.
  EXPECT_EQ(made, 1);
}

TEST(CellTemplate, BadTemplatesAreEmptyWithOneLineEach) {
  TemplateScene s;
  // The second path starts with Prefabs/ but climbs out of it, so looking at the prefix would not
  // be enough. In the sixth, Inner is written in the prefab file and not in the scene, which only
  // names the instance.
  const std::pair<CellTemplate, const char*> cases[] = {
      {CellTemplate::FromPath("Scenes/NotATemplate"), "\"Scenes/NotATemplate\" is not a template path under Prefabs/"},
      {CellTemplate::FromPath("Prefabs/../Scenes/NotATemplate"), "\"Prefabs/../Scenes/NotATemplate\" is not a template path"},
      {CellTemplate::FromPath("Prefabs/Missing"), "Resource not found: Prefabs/Missing"},
      {CellTemplate::FromFileNode("Scenes/T", "Canvas", "Templates/Nobody"), "no such node in the file"},
      {CellTemplate::FromFileNode("Scenes/T", "Nowhere", "Templates/Card"), "no root named \"Nowhere\""},
      {CellTemplate::FromFileNode("Scenes/T", "Canvas", "Templates/Instance/Inner"), "inside a template instance"},
      {CellTemplate::FromFileNode("Scenes/Gone", "Canvas", "A"), "its file cannot be read"},
      {CellTemplate::FromNode(nullptr), "no node given"},
  };
  for (auto& [t, line] : cases) {
    EXPECT_FALSE(t.valid()) << line;
    EXPECT_EQ(t.Make(s.h->world()), nullptr);
    // Counted after the template was built, tested and asked for an object, so Make on an empty
    // template adds no second line.
    EXPECT_EQ(s.h->LogCount(line), 1) << line;
  }
  // A null function gives an empty template as well, found by valid() before anything tries to
  // call it.
  EXPECT_FALSE(CellTemplate::FromFunction(nullptr, "none").valid());
  // The template instance itself is a fine template.
  EXPECT_TRUE(CellTemplate::FromFileNode("Scenes/T", "Canvas", "Templates/Instance").valid());
}

}  // namespace
}  // namespace Tavoro
