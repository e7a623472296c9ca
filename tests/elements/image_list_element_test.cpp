// The image list through its behaviour class: cell size, scrolling and its clamp, adding and removing
// items, the hit test with hover events, the zoom, ELEMENTS and SELEL, presses passed on, bad grids.
#include <gtest/gtest.h>

#include "anim_session.h"
#include "elements/image_list_layout.h"

namespace lu {
namespace {

using testing::AnimSession;

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = game.addScreen();
    list = dynamic_cast<ImageListElement*>(screen->CreateChild("TLUImList"));
    ASSERT_NE(list, nullptr);
    list->Id = "LIST";
    for (int i = 0; i < 9; ++i) {
      TLUImage* image = AnimSession::addImage(*screen, "IM" + std::to_string(i), "ball.png", 0);
      image->Key = 100 + i;
      images.push_back(image);
    }
  }
  void grid(int cols, int rows, int sizeX = 100, int sizeY = 100, int space = 0) {
    list->setProperty("ColCount", int64_t{cols});
    list->setProperty("RowCount", int64_t{rows});
    list->setProperty("SizeX", int64_t{sizeX});
    list->setProperty("SizeY", int64_t{sizeY});
    list->setProperty("Space", int64_t{space});
  }
  void fill(int count) {
    for (int i = 0; i < count; ++i) list->addItem(*images[static_cast<size_t>(i)]);
  }
  int32_t scrollPos() {
    PropertyValue value;
    list->getProperty("ScrollPos", value);
    return static_cast<int32_t>(std::get<int64_t>(value));
  }

  AnimSession game;
  TLUScreen* screen = nullptr;
  ImageListElement* list = nullptr;
  std::vector<TLUImage*> images;
};

TEST_F(ImageListTest, CellSize) {
  const struct {
    int cols, rows, sizeX, sizeY, space, width, height;
  } cases[] = {{3, 2, 100, 50, 5, 30, 22},
               {1, 1, 64, 32, 9, 64, 32},
               {0, 2, 100, 100, 0, 0, 0},
               {4, 4, 10, 10, 20, 0, 0},
               {-2, 3, 100, 100, 0, 0, 33}};
  for (const auto& c : cases) {
    grid(c.cols, c.rows, c.sizeX, c.sizeY, c.space);
    EXPECT_EQ(list->ElWidth, c.cols > 0 ? c.width : 0) << c.cols << "x" << c.rows;
    EXPECT_EQ(list->ElHeight, c.cols != 0 ? c.height : 0) << c.cols << "x" << c.rows;
  }
  list->setProperty("ElWidth", int64_t{77});  // derived: writing it changes nothing
  EXPECT_EQ(list->ElWidth, 0);
}

TEST_F(ImageListTest, ScrollPositionIsAWholeRowWithinTheItems) {
  grid(3, 2);
  fill(7);  // three rows
  const struct {
    int64_t written;
    int32_t read, row;
  } cases[] = {{6, 3, 1}, {0, 0, 0}, {4, 3, 1}, {2, 0, 0}, {100, 3, 1}, {-5, 0, 0}};
  for (const auto& c : cases) {
    list->setProperty("ScrollPos", c.written);
    EXPECT_EQ(scrollPos(), c.read) << c.written;
    EXPECT_EQ(list->scrollRow(), c.row) << c.written;
  }
  // Changing the grid sets the position again: with one column the row of item 3 can show.
  list->setProperty("ScrollPos", int64_t{3});
  list->setProperty("ColCount", int64_t{1});
  EXPECT_EQ(scrollPos(), 3);
}

TEST_F(ImageListTest, AddingScrollsToTheNewItem) {
  grid(3, 2);
  fill(6);
  EXPECT_EQ(scrollPos(), 0);
  list->addItem(*images[6]);
  EXPECT_EQ(scrollPos(), 3);
  EXPECT_EQ(list->itemCount(), 7u);
}

TEST_F(ImageListTest, RemovingClosesUp) {
  grid(3, 2);
  fill(5);
  list->setProperty("ScrollPos", int64_t{3});
  EXPECT_TRUE(list->removeItem(*images[1]));
  EXPECT_EQ(list->itemKeys(), "100;102;103;104;");
  EXPECT_TRUE(list->removeItemById("IM3"));
  EXPECT_FALSE(list->removeItemById("im4"));  // Ids compare exactly
  EXPECT_FALSE(list->removeItem(*images[8]));
  EXPECT_EQ(list->itemKeys(), "100;102;104;");
  EXPECT_EQ(scrollPos(), 0);  // nothing else changed: the position was already the top row
}

TEST_F(ImageListTest, ElementsNameReadsAndWritesKeys) {
  grid(2, 1);
  TLUElement* notImage = screen->CreateChild("TLUText");
  notImage->Key = 500;
  const TVarList before = game.run(*screen, "e := LIST.ELEMENTS");
  EXPECT_EQ(before.FindLocal("E")->value.toText(), "");
  game.run(*screen, "LIST.ELEMENTS := ' 104 ;x;;500;101;9999;-3;103'");
  EXPECT_EQ(list->itemKeys(), "104;101;103;");
  EXPECT_EQ(scrollPos(), 2);  // each item was added as by the add operation, scrolling to it
  const TVarList after = game.run(*screen, "e := LIST.ELEMENTS");
  EXPECT_EQ(after.FindLocal("E")->value.toText(), "104;101;103;");
  game.run(*screen, "LIST.ELEMENTS := ''");
  EXPECT_EQ(list->itemCount(), 0u);
}

TEST_F(ImageListTest, HitTestFindsTheCellAndRunsHoverEvents) {
  list->setProperty("X", int64_t{10});
  list->setProperty("Y", int64_t{20});
  grid(3, 2, 100, 50, 5);  // cells 30 by 22, every 35 by 27
  fill(7);
  list->setProperty("ScrollPos", int64_t{3});
  AnimSession::setScript(*list, "exMouseIn", "Tag := Tag + 'in;'");
  AnimSession::setScript(*list, "exMouseOut", "Tag := Tag + 'out;'");
  const struct {
    int32_t x, y;
    bool hit;
    int32_t item;
  } cases[] = {{10, 20, true, 3},    {44, 20, true, 3},   {45, 20, true, 4},
               {10, 47, true, 6},    {109, 69, true, -1}, {9, 20, false, -1},
               {110, 20, false, -1}, {10, 70, false, -1}, {40, 25, true, 3}};
  for (const auto& c : cases) {
    TLUElement* found = list->ElementAt(0, c.x, c.y, 0, 0);
    EXPECT_EQ(found, c.hit ? list : nullptr) << c.x << "," << c.y;
    EXPECT_EQ(list->hoveredIndex(), c.item) << c.x << "," << c.y;
  }
  // 3 (in), 3, 4 (out, in), 6 (out, in), none (out), none, none, none, 3 (in).
  EXPECT_EQ(list->Tag, "in;out;in;out;in;out;in;");
  // Another layer: not hit, the hover stays.
  EXPECT_EQ(list->ElementAt(1, 10, 20, 0, 0), nullptr);
  EXPECT_EQ(list->hoveredIndex(), 3);
  const TVarList v = game.run(*screen, "s := LIST.SELEL; n := s.ID");
  EXPECT_EQ(v.FindLocal("N")->value.toText(), "IM3");
  // A hidden list takes no presses.
  list->SetVis(false);
  EXPECT_EQ(list->ElementAt(0, 10, 20, 0, 0), nullptr);
}

TEST_F(ImageListTest, PressGoesToTheHoveredImageFirst) {
  grid(3, 2);
  fill(2);
  AnimSession::setScript(*images[1], "exMouseDown", "PARENT.LIST.Tag := PARENT.LIST.Tag + 'image;'");
  AnimSession::setScript(*list, "exMouseDown", "Tag := Tag + 'list;'");
  list->MouseDown();  // nothing hovered: nothing happens
  EXPECT_EQ(list->Tag, "");
  list->ElementAt(0, 40, 10, 0, 0);
  ASSERT_EQ(list->hoveredIndex(), 1);
  list->MouseDown();
  EXPECT_EQ(list->Tag, "image;list;");
  const TVarList none = game.run(*screen, "s := LIST.SELEL");
  EXPECT_EQ(none.FindLocal("S")->value.elementValue(), images[1]->handle());
}

TEST_F(ImageListTest, HoveredItemZoomsInAndBack) {
  grid(3, 2);
  fill(2);
  list->setProperty("Scale", 1.5);
  list->ElementAt(0, 5, 5, 0, 0);
  for (int step = 0; step < 10; ++step) list->Process();
  EXPECT_NEAR(list->itemZoom(0), 1.5, 1e-12);
  EXPECT_EQ(list->itemZoom(1), 1.0);
  list->Process();  // at its size: grows no more
  EXPECT_NEAR(list->itemZoom(0), 1.5, 1e-12);
  list->ElementAt(0, 500, 500, 0, 0);
  for (int step = 0; step < 4; ++step) list->Process();
  EXPECT_GT(list->itemZoom(0), 1.0);
  list->Process();
  EXPECT_EQ(list->itemZoom(0), 1.0);
}

TEST(ImageListLayout, FitAndBadGrids) {
  const ImageListGrid cell{1, 1, 0, 50, 50};
  EXPECT_EQ(cellFitScale(cell, 200, 100), 0.25);
  EXPECT_EQ(cellFitScale(cell, 100, 200), 0.25);
  EXPECT_EQ(cellFitScale(cell, 25, 25), 2.0);
  EXPECT_EQ(cellFitScale(cell, 0, 10), 0.0);
  // No columns, no cells, no period: never a division by zero, never an item.
  EXPECT_EQ(scrollRowFor(10, ImageListGrid{0, 2, 0, 0, 0}, 5), 0);
  EXPECT_EQ(itemIndexAt(5, 5, ImageListGrid{3, 2, 0, 0, 0}, 0, 5), -1);
  EXPECT_EQ(itemIndexAt(5, 5, ImageListGrid{3, 2, -10, 5, 5}, 0, 5), -1);
  EXPECT_EQ(itemIndexAt(5, 5, ImageListGrid{-3, 2, 0, 5, 5}, 0, 5), -1);
  // Huge counts from a damaged file stay in range.
  EXPECT_EQ(scrollRowFor(INT32_MAX, ImageListGrid{1, INT32_MAX, 0, 1, 1}, 3), 0);
  EXPECT_EQ(itemIndexAt(INT32_MAX, 0, ImageListGrid{INT32_MAX, 1, 0, 1, 1}, INT32_MAX, 3), -1);
}

}  // namespace
}  // namespace lu
