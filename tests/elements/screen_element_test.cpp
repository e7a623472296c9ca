// Screens and embedded screens in a running game: the background and its size, where children go, the
// "Render" script, Modal and Agro, and an embedded screen's lookup, placement, drawing, hit test, event
// forwarding, layer range and its refusal of screens that would show themselves.
#include "elements/screen_element.h"

#include "elements/ex_screen_element.h"
#include "elements/image_element.h"
#include "visual_test_support.h"

namespace lu::test {
namespace {

class ScreenElementTest : public VisualRenderTest {
 protected:
  ScreenElement* screen(int32_t key, const char* background = "") {
    auto* made = game.add<ScreenElement>(game.root(), "TLUScreen");
    made->Key = key;
    if (*background != '\0') made->setProperty("ImBack", std::string(background));
    return made;
  }
  ImageElement* image(TLUElement& parent, const char* picture, double x, double y) {
    auto* made = game.add<ImageElement>(parent, "TLUImage");
    made->rX = x;
    made->rY = y;
    made->setProperty("imImage", std::string(picture));
    return made;
  }
  ExScreenElement* embed(TLUElement& parent, int32_t shownKey, double x = 0, double y = 0) {
    auto* made = game.add<ExScreenElement>(parent, "TLUExScreen");
    made->rX = x;
    made->rY = y;
    made->setProperty("obScreen", int64_t{shownKey});
    return made;
  }
  // Scripts append letters to the Tag of a screen of its own, which trail() reads.
  void SetUp() override {
    VisualRenderTest::SetUp();
    if (IsSkipped()) return;
    trailScreen = game.add(game.root(), "TLUScreen", "Trail");
  }
  void setScript(TLUElement& element, const char* property, const std::string& text) {
    element.setProperty(property, text);
  }
  static std::string append(const char* letter) {
    return std::string("DURA.TRAIL.Tag := DURA.TRAIL.Tag + '") + letter + "';";
  }
  std::string trail() { return trailScreen->Tag; }
  void clearTrail() { trailScreen->Tag.clear(); }
  TLUElement* trailScreen = nullptr;
};

TEST_F(ScreenElementTest, TheBackgroundSetsTheSizeWhenItIsLoadedAndDrawsAtTheOrigin) {
  game.writePicture("back.png", solid(64, 48, kBlue));
  game.writePicture("dot.png", solid(2, 2, kRed));
  ScreenElement* page = screen(1, "back.png");
  EXPECT_EQ(page->GetSizeX(), 64);
  EXPECT_EQ(page->GetSizeY(), 48);
  page->setProperty("SizeX", int64_t{500});
  EXPECT_EQ(page->GetSizeX(), 500);
  page->rX = 100;
  image(*page, "dot.png", 0, 0);
  const Bitmap frame = game.drawFrame(*page);
  EXPECT_EQ(frame.at(0, 0), kBlue) << "the background is not moved by X";
  EXPECT_EQ(frame.at(63, 47), kBlue);
  EXPECT_EQ(frame.at(64, 47), kBlack);
  EXPECT_EQ(frame.at(100, 0), kRed) << "children are moved by X";
  // A background not loaded when it is named leaves the size as it was.
  game.pictures().loadImmediately = false;
  game.writePicture("later.png", solid(2, 2, kRed));
  ScreenElement* later = screen(2);
  later->SizeX = 7;
  later->setProperty("ImBack", std::string("later.png"));
  game.pictures().loadImmediately = true;
  EXPECT_EQ(later->GetSizeX(), 7);
  PropertyValue name;
  later->getProperty("ImBack", name);
  EXPECT_EQ(std::get<std::string>(name), "LATER.PNG");
}

TEST_F(ScreenElementTest, TheRenderScriptRunsOnceAFrameOnTheScreensOwnLayer) {
  game.writePicture("dot.png", solid(2, 2, kRed));
  ScreenElement* page = screen(1);
  setScript(*page, "exRender", append("r"));
  image(*page, "dot.png", 0, 0)->SetOrder(3);
  image(*page, "dot.png", 5, 0)->SetOrder(-2);
  game.drawFrame(*page);
  EXPECT_EQ(trail(), "r");
  page->SetOrder(3);
  game.drawFrame(*page);
  EXPECT_EQ(trail(), "rr");
}

// Order 3, Modal: wherever nothing on layer 3 and above is hit the screen itself is found, so the image
// on layer 0 is never hovered; a screen without Modal lets the mouse reach it.
TEST_F(ScreenElementTest, AModalScreenCatchesTheMouseOnItsLayerAndHidesTheLayersBelow) {
  game.writePicture("dot.png", solid(10, 10, kRed));
  ScreenElement* page = screen(1);
  ImageElement* low = image(*page, "dot.png", 0, 0);
  ScreenElement* dialog = screen(2);
  dialog->SetOrder(3);
  embed(*page, 2)->SetOrder(3);
  ImageElement* button = image(*dialog, "dot.png", 50, 50);
  button->SetOrder(4);
  EXPECT_EQ(game.elementAt(*page, 5, 5), low);
  dialog->Modal = true;
  EXPECT_EQ(game.elementAt(*page, 5, 5), dialog);
  EXPECT_EQ(game.elementAt(*page, 900, 700), dialog) << "no size limits a modal screen";
  EXPECT_EQ(game.elementAt(*page, 55, 55), button);
}

// Agro 5 grows the box of a centred 10 by 10 image to 20 by 20 about its centre (50, 50), 5 pixels beyond
// each edge. The texel is read at the distance from the grown box's corner, not the picture's, so only the
// top-left quarter of the grown box finds texels of the frame: 40 .. 49 on both axes (40 itself lies on
// the box's edge, where the turned-back coordinate is 0 give or take rounding, and is not checked).
TEST_F(ScreenElementTest, AgroGrowsTheHitBoxAsTheMarginTestReadsIt) {
  game.writePicture("dot.png", solid(10, 10, kRed));
  ScreenElement* page = screen(1);
  ImageElement* im = image(*page, "dot.png", 50, 50);
  im->PosHor = TLUPosHor::phCenter;
  im->PosVert = TLUPosVert::pvCenter;
  EXPECT_EQ(game.elementAt(*page, 44, 44), nullptr);
  page->Agro = 5;
  for (int at = 36; at <= 64; ++at) {
    if (at == 40) continue;
    const bool expected = at >= 41 && at <= 49;
    EXPECT_EQ(game.elementAt(*page, at, 45) == im, expected) << "x " << at;
    EXPECT_EQ(game.elementAt(*page, 45, at) == im, expected) << "y " << at;
  }
}

TEST_F(ScreenElementTest, AnEmbeddedScreenIsPlacedByItsAnchorsForDrawingAndHitting) {
  game.writePicture("panel.png", solid(400, 100, kBlue));
  game.writePicture("dot.png", solid(4, 4, kRed));
  ScreenElement* page = screen(1);
  ScreenElement* panel = screen(2, "panel.png");
  ImageElement* knob = image(*panel, "dot.png", 8, 10);
  ExScreenElement* frameOfPanel = embed(*page, 2, 512, 300);
  frameOfPanel->PosHor = TLUPosHor::phCenter;
  EXPECT_EQ(frameOfPanel->GetSizeX(), 400);
  EXPECT_EQ(frameOfPanel->AbsX(), 312);
  EXPECT_EQ(frameOfPanel->AbsY(), 300);
  const Bitmap frame = game.drawFrame(*page);
  EXPECT_EQ(frame.at(311, 350), kBlack);
  EXPECT_EQ(frame.at(312, 350), kBlue);
  EXPECT_EQ(frame.at(711, 350), kBlue);
  EXPECT_EQ(frame.at(712, 350), kBlack);
  EXPECT_EQ(frame.at(320, 310), kRed);
  EXPECT_EQ(game.elementAt(*page, 321, 311), knob) << "x 320 reaches the shown screen at x 8";
  EXPECT_EQ(game.elementAt(*page, 400, 350), nullptr);
  frameOfPanel->Modal = true;
  EXPECT_EQ(game.elementAt(*page, 400, 350), frameOfPanel);
  EXPECT_EQ(game.elementAt(*page, 10, 10), frameOfPanel);
}

TEST_F(ScreenElementTest, ProcessingAndShowAreForwardedOncePerEmbeddedScreen) {
  ScreenElement* page = screen(1);
  ScreenElement* shown = screen(2);
  setScript(*shown, "exProcess", append("p"));
  setScript(*shown, "exShow", append("s"));
  ExScreenElement* first = embed(*page, 2);
  setScript(*first, "exShow", append("E"));
  embed(*page, 2);
  page->Process();
  EXPECT_EQ(trail(), "pp") << "shown through two embedded screens";
  first->Processing = false;
  clearTrail();
  page->Process();
  EXPECT_EQ(trail(), "p");
  // Making a hidden embedded screen visible: its Show (the shown screen's Show, then its own event), then
  // the shown screen's Show once more. Hiding, or setting the same value, runs nothing.
  first->SetVis(false);
  clearTrail();
  first->setProperty("Vis", int64_t{1});
  EXPECT_EQ(trail(), "sEs");
  first->setProperty("Vis", int64_t{1});
  first->setProperty("Vis", int64_t{0});
  EXPECT_EQ(trail(), "sEs");
}

TEST_F(ScreenElementTest, OnlyATopLevelScreenWithTheKeyIsShownAndTheLookupFollowsObScreen) {
  game.writePicture("a.png", solid(8, 8, kRed));
  game.writePicture("b.png", solid(8, 8, kGreen));
  ScreenElement* page = screen(1);
  TLUElement* anim = game.add(game.root(), "TLUAnim");
  anim->Key = 7;
  ExScreenElement* view = embed(*page, 7);
  EXPECT_EQ(view->ResolveScreen(), nullptr);
  EXPECT_EQ(view->GetSizeX(), 0);
  EXPECT_EQ(game.drawFrame(*page).at(1, 1), kBlack);
  ScreenElement* a = screen(7, "a.png");
  EXPECT_EQ(view->ResolveScreen(), a) << "an empty lookup is tried again on every use";
  screen(8, "b.png");
  EXPECT_EQ(game.drawFrame(*page).at(1, 1), kRed);
  view->setProperty("obScreen", int64_t{8});
  EXPECT_EQ(game.drawFrame(*page).at(1, 1), kGreen);
}

TEST_F(ScreenElementTest, FindingTheShownScreenWidensTheLayerRangeButKeepsOrder) {
  game.writePicture("dot.png", solid(4, 4, kRed));
  ScreenElement* page = screen(1);
  ScreenElement* shown = screen(2);
  image(*shown, "dot.png", 0, 0)->SetOrder(4);
  image(*shown, "dot.png", 0, 0)->SetOrder(-3);
  ExScreenElement* view = embed(*page, 2);
  view->SetOrder(1);
  EXPECT_EQ(page->maxLayer(), 1) << "the shown screen is no child of the page";
  view->ResolveScreen();
  EXPECT_EQ(view->Order, 1);
  EXPECT_EQ(view->minLayer(), -3);
  EXPECT_EQ(view->maxLayer(), 4);
  EXPECT_EQ(page->minLayer(), -3);
  EXPECT_EQ(page->maxLayer(), 4);
  EXPECT_EQ(game.drawFrame(*page).at(1, 1), kRed);
}

// A screen showing itself, and two screens showing each other: every operation ends, a screen is not
// entered again where it is already on the call path, and each closing embedded screen logs one line.
TEST_F(ScreenElementTest, ScreensThatWouldShowThemselvesAreSkippedWithOneLogLine) {
  game.writePicture("a.png", solid(30, 30, kRed));
  game.writePicture("b.png", solid(10, 10, kGreen));
  ScreenElement* self = screen(1, "a.png");
  embed(*self, 1, 5, 5);
  ScreenElement* a = screen(2, "a.png");
  ScreenElement* b = screen(3, "b.png");
  embed(*a, 3, 5, 5);
  embed(*b, 2, 2, 2);
  setScript(*a, "exProcess", append("a"));
  setScript(*b, "exProcess", append("b"));
  LogCapture log;
  for (ScreenElement* page : {self, a}) {
    page->Init();
    page->Reinit();
    page->Show();
    page->Update();
    page->LoadMedia();
    page->ReloadMedia();
    for (int i = 0; i < 2; ++i) {
      page->Process();
      game.drawFrame(*page);
      game.elementAt(*page, 20, 20);
    }
  }
  EXPECT_EQ(trail(), "abab") << "a, then b inside it; b's view of a skipped";
  const Bitmap frame = game.drawFrame(*a);
  EXPECT_EQ(frame.at(4, 4), kRed);
  EXPECT_EQ(frame.at(5, 5), kGreen) << "b drawn inside a";
  EXPECT_EQ(frame.at(7, 7), kGreen) << "and a not drawn again inside b";
  size_t lines = 0;
  for (size_t at = log.text().find("already showing"); at != std::string::npos;
       at = log.text().find("already showing", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << log.text();
}

}  // namespace
}  // namespace lu::test
