// The element tree: creation defaults, the factory's tags, layer ranges, lookup by key and id, handles, and
// the base drawing and hit-test traversal (observed through a probe element that records its calls).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "base/log.h"
#include "base/text_encoding.h"
#include "gamedb/elements.h"

namespace lu {
namespace {

TEST(GamedbElementTree, FreshChildIsVisibleAndRootIsNot) {
  TLUDB root;
  EXPECT_FALSE(root.Vis);
  EXPECT_FALSE(root.MousedVis);
  EXPECT_EQ(root.root(), &root);
  EXPECT_EQ(root.parent(), nullptr);
  auto* screen = new TLUScreen(&root);
  auto* image = new TLUImage(screen);
  EXPECT_TRUE(image->Vis);
  EXPECT_TRUE(image->MousedVis);
  EXPECT_TRUE(image->AutoInit);
  EXPECT_EQ(image->root(), &root);
  EXPECT_EQ(image->parent(), screen);
  EXPECT_EQ(screen->children(), std::vector<TLUElement*>{image});
}

TEST(GamedbElementTree, DestroyingAChildClosesUpTheList) {
  TLUDB root;
  auto* a = new TLUScreen(&root);
  auto* b = new TLUScreen(&root);
  auto* c = new TLUScreen(&root);
  new TLUImage(b);
  delete b;
  EXPECT_EQ(root.children(), (std::vector<TLUElement*>{a, c}));
}

TEST(GamedbElementTree, CreateChildAcceptsExactTagsOfAllowedPairs) {
  struct Case {
    const char* parentClass;
    std::string tag;
    const char* created;  // nullptr: none
  };
  const Case cases[] = {
      {"TLUText", "TLUText", "TLUText"},
      {"TLUAnKey", "TLUText", nullptr},
      {"TLUText", "TLUTEXT", nullptr},
      {"TLUText", "text", nullptr},
      {"TLUDB", "TLUScreen", "TLUScreen"},
      {"TLUDB", "TLUImage", nullptr},
      {"TLUScreen", "TLUDB", nullptr},
      {"TLUShape", "TLUShape", "TLUShape"},
      {"TLUAnim", "TLUAnKey", "TLUAnKey"},
      {"TLUAnKey", "TLUImage", "TLUImage"},
      {"TLUScreen", "TLUExAnim", "TLUExAnim"},
      {"TLUExScreen", "TLUImage", nullptr},
      {"TLUScreen", "TLUElement", nullptr},
      {"TLUScreen", std::string("TLUImage\0", 9), nullptr},
      {"TLUScreen", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parentClass) + " <- " + c.tag);
    TLUDB root;
    TLUElement* parent = &root;
    if (std::string_view(c.parentClass) != "TLUDB") parent = findElementClass(c.parentClass)->create(&root);
    const size_t before = parent->children().size();
    TLUElement* child = parent->CreateChild(c.tag);
    if (c.created == nullptr) {
      EXPECT_EQ(child, nullptr);
      EXPECT_EQ(parent->children().size(), before);
    } else {
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(child->className(), c.created);
      EXPECT_EQ(child->parent(), parent);
      EXPECT_EQ(parent->children().back(), child);
    }
  }
}

class GamedbLayers : public ::testing::Test {
 protected:
  TLUDB root;
  TLUScreen* screen = new TLUScreen(&root);
  TLUImage* image = new TLUImage(screen);
  TLUImage* grandchild = new TLUImage(image);
};

TEST_F(GamedbLayers, OrderWidensTheRangesOfAllAncestors) {
  grandchild->SetOrder(5);
  for (TLUElement* e : std::vector<TLUElement*>{grandchild, image, screen, &root}) {
    EXPECT_EQ(e->maxLayer(), 5);
    EXPECT_EQ(e->minLayer(), 0);
  }
  grandchild->SetOrder(-2);
  for (TLUElement* e : std::vector<TLUElement*>{grandchild, image, screen, &root}) {
    EXPECT_EQ(e->maxLayer(), 5);
    EXPECT_EQ(e->minLayer(), -2);
  }
  EXPECT_EQ(grandchild->Order, -2);
}

TEST_F(GamedbLayers, PropagationStopsWhereNothingChanges) {
  screen->SetOrder(9);
  grandchild->SetOrder(3);
  EXPECT_EQ(image->maxLayer(), 3);
  EXPECT_EQ(screen->maxLayer(), 9);
  EXPECT_EQ(root.maxLayer(), 9);
  EXPECT_EQ(screen->Order, 9);
  // An order set through the property table goes the same way.
  image->setProperty("Order", int64_t{12});
  EXPECT_EQ(root.maxLayer(), 12);
}

class GamedbKeyTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Key = 1;
    s1->Key = 2;
    a->Key = 3;
    b->Key = 4;
    c->Key = 5;
    s2->Key = 6;
    a2->Key = 3;  // a duplicate key later in the tree
  }
  TLUDB root;
  TLUScreen* s1 = new TLUScreen(&root);
  TLUImage* a = new TLUImage(s1);
  TLUImage* b = new TLUImage(s1);
  TLUImage* c = new TLUImage(b);
  TLUScreen* s2 = new TLUScreen(&root);
  TLUImage* a2 = new TLUImage(s2);
};

TEST_F(GamedbKeyTree, FindByKeySearchesPreOrder) {
  EXPECT_EQ(root.FindByKey(1), &root);
  EXPECT_EQ(root.FindByKey(3), a);  // the first in pre-order
  EXPECT_EQ(root.FindByKey(5), c);
  EXPECT_EQ(root.FindByKey(99), nullptr);
  EXPECT_EQ(s2->FindByKey(3), a2);
  EXPECT_EQ(s2->FindByKey(5), nullptr);
}

TEST_F(GamedbKeyTree, FindByKeyWithHintLeavesTheFollowingElement) {
  struct Case {
    int32_t key;
    TLUElement* found;
    TLUElement* next;
  };
  const Case cases[] = {
      {3, a, b},         // next sibling
      {5, c, s2},        // last child of a last child: the next sibling of the nearest ancestor with one
      {4, b, s2},        // a last child with children still hints past its subtree
      {6, s2, nullptr},  // nothing follows
      {1, &root, nullptr}, {99, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    TLUElement* next = nullptr;
    EXPECT_EQ(root.FindByKeyWithHint(k.key, next), k.found);
    EXPECT_EQ(next, k.next);
  }
  TLUElement* given = a2;
  EXPECT_EQ(root.FindByKeyWithHint(3, given), a);
  EXPECT_EQ(given, a2);  // a hint already given is left alone
}

TEST(GamedbElementTree, FindChildByIdIgnoresCaseInWindows1251) {
  TLUDB root;
  auto* screen = new TLUScreen(&root);
  auto* button = new TLUImage(screen);
  button->Id = utf8ToCp1251("Кнопка");
  auto* other = new TLUImage(screen);
  other->Id = "Start";
  auto* deep = new TLUImage(button);
  deep->Id = "Inner";
  struct Case {
    std::string id;
    TLUElement* found;
  };
  const Case cases[] = {{utf8ToCp1251("кНОПКА"), button},
                        {"START", other},
                        {"start", other},
                        {"Inner", nullptr},
                        {"", nullptr},
                        {"Star", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(TLUElement::FindChildById(screen, c.id), c.found) << c.id;
  EXPECT_EQ(TLUElement::FindChildById(nullptr, "Start"), nullptr);
}

TEST(GamedbElementTree, HandlesAreStableAndStaleOnesFindNothing) {
  TLUDB root;
  auto* screen = new TLUScreen(&root);
  auto* image = new TLUImage(screen);
  const uint32_t screenHandle = screen->handle();
  const uint32_t imageHandle = image->handle();
  EXPECT_NE(screenHandle, 0u);
  EXPECT_NE(imageHandle, 0u);
  EXPECT_NE(screenHandle, imageHandle);
  EXPECT_NE(root.handle(), screenHandle);
  EXPECT_EQ(root.elementFromHandle(screenHandle), screen);
  EXPECT_EQ(image->elementFromHandle(imageHandle), image);
  EXPECT_EQ(root.elementFromHandle(0), nullptr);
  delete screen;
  EXPECT_EQ(root.elementFromHandle(screenHandle), nullptr);
  EXPECT_EQ(root.elementFromHandle(imageHandle), nullptr);
  auto* again = new TLUScreen(&root);
  EXPECT_NE(again->handle(), screenHandle);  // numbers are not handed out twice
}

TEST(GamedbElementTree, EachTreeHasItsOwnHandles) {
  TLUDB first, second;
  auto* a = new TLUScreen(&first);
  auto* b = new TLUScreen(&second);
  EXPECT_EQ(first.elementFromHandle(a->handle()), a);
  EXPECT_EQ(second.elementFromHandle(b->handle()), b);
  // The same number may name an element in each tree; it never reaches into the other one.
  EXPECT_NE(second.elementFromHandle(a->handle()), a);
  EXPECT_NE(first.elementFromHandle(b->handle()), b);
  EXPECT_EQ(&a->services(), &first.services());
  EXPECT_NE(&first.services(), &second.services());
}

TEST(GamedbElementTree, TreeFactoriesMakeTheRuntimeClasses) {
  struct MarkedImage : TLUImage {
    using TLUImage::TLUImage;
  };
  TLUDB root;
  root.services().setFactory("TLUImage", [](TLUElement* parent) { return new MarkedImage(parent); });
  TLUElement* screen = root.CreateChild("TLUScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(typeid(*screen), typeid(TLUScreen));  // no factory: the model class
  TLUElement* image = screen->CreateChild("TLUImage");
  ASSERT_NE(image, nullptr);
  EXPECT_NE(dynamic_cast<MarkedImage*>(image), nullptr);
  EXPECT_EQ(image->className(), "TLUImage");
  EXPECT_EQ(root.CreateChild("TLUImage"), nullptr);  // the allowed pairs still decide
}

// An image that records the drawing and hit-test calls it receives and hits itself on its own layer when
// the point lies in a 10 by 10 box at its position.
class ProbeImage : public TLUImage {
 public:
  ProbeImage(TLUElement* parent, const char* id, std::vector<std::string>& calls)
      : TLUImage(parent), calls_(calls) {
    Id = id;
  }
  void Render(int32_t layer, uint32_t tint, int32_t flag, double originX, double originY) override {
    calls_.push_back(strFormat("%s L%d (%g,%g) f%d c%08x", Id.c_str(), layer, originX, originY, flag, tint));
    TLUImage::Render(layer, tint, flag, originX, originY);
  }
  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alpha, int32_t margin) override {
    calls_.push_back(strFormat("%s at (%d,%d)", Id.c_str(), x, y));
    if (TLUElement* hit = TLUImage::ElementAt(layer, x, y, alpha, margin)) return hit;
    const bool testable = Vis ? MousedVis : MousedNotVis;
    if (testable && layer == Order && x >= X() && x < X() + 10 && y >= Y() && y < Y() + 10) return this;
    return nullptr;
  }

 private:
  std::vector<std::string>& calls_;
};

class GamedbTraversal : public ::testing::Test {
 protected:
  void SetUp() override {
    screen->rX = 100;
    screen->rY = 50;
    a->rX = 10.5;
    a->rY = 20;
    b->Vis = false;
    inner->rX = 5;
    inner->rY = 5;
  }
  std::vector<std::string> calls;
  TLUDB root;
  TLUScreen* screen = new TLUScreen(&root);
  ProbeImage* a = new ProbeImage(screen, "A", calls);
  ProbeImage* b = new ProbeImage(screen, "B", calls);
  ProbeImage* c = new ProbeImage(screen, "C", calls);
  ProbeImage* inner = new ProbeImage(a, "D", calls);
};

TEST_F(GamedbTraversal, RenderVisitsVisibleChildrenInListOrderWithMovedOrigins) {
  screen->Render(0, 0xFFFFFFFFu, 7, 3.0, 4.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"A L0 (103,54) f0 cffffffff", "D L0 (113.5,74) f0 cffffffff",
                                             "C L0 (103,54) f0 cffffffff"}));
  EXPECT_TRUE(screen->mediaLoaded());
  EXPECT_TRUE(inner->mediaLoaded());
}

TEST_F(GamedbTraversal, RenderStopsOutsideTheLayerRange) {
  inner->SetOrder(2);
  screen->Render(3, 0xFFFFFFFFu, 0, 0, 0);
  EXPECT_TRUE(calls.empty());
  screen->Render(2, 0xFFFFFFFFu, 0, 0, 0);
  // A passes the layer on to D; C is asked too, and its own range [0, 0] ends it there.
  EXPECT_EQ(calls, (std::vector<std::string>{"A L2 (100,50) f0 cffffffff", "D L2 (110.5,70) f0 cffffffff",
                                             "C L2 (100,50) f0 cffffffff"}));
}

TEST_F(GamedbTraversal, HitTestAsksLaterChildrenFirst) {
  // A at (10.5 -> 10, 20) and C at (8, 20) overlap at (12, 25) in screen coordinates.
  c->rX = 8;
  c->rY = 20;
  EXPECT_EQ(screen->ElementAt(0, 112, 75, 0, 0), c);
  EXPECT_EQ(calls.front(), "C at (12,25)");
  calls.clear();
  c->MousedVis = false;  // C no longer takes part
  EXPECT_EQ(screen->ElementAt(0, 112, 75, 0, 0), a);
  EXPECT_EQ(calls, (std::vector<std::string>{"C at (12,25)", "B at (12,25)", "A at (12,25)", "D at (2,5)"}));
}

// A leaf that hits itself whenever the point lies in its 10 by 10 box, with no rule of its own about the
// mouse flags: whether it is reached at all is up to the real code of the elements above it.
class HitLeaf : public TLUElement {
 public:
  using TLUElement::TLUElement;
  TLUElement* ElementAt(int32_t, int32_t x, int32_t y, uint8_t, int32_t) override {
    return x >= X() && x < X() + 10 && y >= Y() && y < Y() + 10 ? this : nullptr;
  }
};

struct MouseFlagCase {
  bool vis;
  bool mousedVis;
  bool mousedNotVis;
  bool reached;  // the leaf under the element is found
};

TEST(GamedbElementTree, HitTestHonoursTheMouseFlags) {
  const MouseFlagCase cases[] = {
      {true, true, false, true},   {true, true, true, true},     {true, false, true, false},
      {true, false, false, false}, {false, false, true, true},   {false, true, true, true},
      {false, true, false, false}, {false, false, false, false},
  };
  for (const MouseFlagCase& c : cases) {
    TLUDB root;
    auto* screen = new TLUScreen(&root);
    screen->rX = 100;
    screen->rY = 50;
    auto* holder = new TLUImage(screen);  // the real element code decides whether its subtree takes part
    holder->rX = 20;
    holder->rY = 30;
    auto* leaf = new HitLeaf(holder);
    holder->Vis = c.vis;
    holder->MousedVis = c.mousedVis;
    holder->MousedNotVis = c.mousedNotVis;
    EXPECT_EQ(screen->ElementAt(0, 125, 85, 0, 0), c.reached ? leaf : nullptr)
        << "Vis " << c.vis << " MousedVis " << c.mousedVis << " MousedNotVis " << c.mousedNotVis;
    // The flags of an element above count the same way.
    holder->Vis = true;
    holder->MousedVis = true;
    screen->Vis = c.vis;
    screen->MousedVis = c.mousedVis;
    screen->MousedNotVis = c.mousedNotVis;
    EXPECT_EQ(screen->ElementAt(0, 125, 85, 0, 0), c.reached ? leaf : nullptr) << "on the screen";
    EXPECT_EQ(screen->ElementAt(1, 125, 85, 0, 0), nullptr);  // outside every layer of the subtree
  }
  TLUElement plain(nullptr);
  EXPECT_EQ(plain.ElementAt(0, 0, 0, 0, 0), nullptr);  // the base element is never its own hit
}

TEST(GamedbElementTree, AbsolutePositionAddsTheParents) {
  TLUDB root;
  root.rX = 1;
  auto* screen = new TLUScreen(&root);
  screen->rX = 100;
  screen->rY = 7.5;
  auto* image = new TLUImage(screen);
  image->rX = 10;
  image->rY = 2.5;
  EXPECT_EQ(image->AbsX(), 111);
  EXPECT_EQ(image->AbsY(), 10);  // 8 + 2: each position rounds half to even on its own
  EXPECT_EQ(root.AbsX(), 1);
}

}  // namespace
}  // namespace lu
