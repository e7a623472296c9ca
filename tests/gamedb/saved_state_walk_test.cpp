// Saving an element tree to saved-state records and loading them back: which names each class saves and in
// what order, the NotSave and animation-key rules, variables and element references, an image list's
// "ELEMENTS", records that find no element or name, states of another game, damaged files, and the loader's
// guess of the next element (an unchanged tree needs no whole-tree search).
#include "gamedb/saved_state_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/log.h"
#include "gamedb/elements.h"
#include "sample_game.h"
#include "state_test_access.h"

namespace lu {
namespace {

using testing::ScriptedStateAccess;

// root 1
//   screen 2 (X 5, Y 7)
//     image 3 (rX 10.5, rY 20.25; variables COUNT, TARGET -> text 6)
//       image 4 (NotSave)
//         shape 5
//     text 6
//     image list 7 (ELEMENTS "3;")
//   anim 8
//     key 9
//       image 10
//   screen 11
//     image 12
struct SmallGame {
  // root is held by value. The pointers name elements that the constructor creates beneath it.
  TLUDB root;
  TLUElement* screen = nullptr;
  TLUElement* image = nullptr;
  TLUElement* hidden = nullptr;
  TLUElement* shape = nullptr;
  TLUElement* text = nullptr;
  TLUElement* list = nullptr;
  TLUElement* anim = nullptr;
  TLUElement* animKey = nullptr;
  TLUElement* keyImage = nullptr;
  TLUElement* screen2 = nullptr;
  TLUElement* image2 = nullptr;
  // access supplies the variables, the element references and each image list's element string;
  // save reads them and load writes them back.
  ScriptedStateAccess access;

  // Builds the tree drawn above with fixed keys, since saved records find their element by key.
  // Each Id is the tag followed by the key, such as TLUImage3.
  SmallGame() {
    // Creates a child of the given class and gives it a key and an Id; a null from CreateChild is
    // reported as a failure.
    auto add = [](TLUElement* parent, const char* tag, int32_t key) {
      TLUElement* e = parent->CreateChild(tag);
      EXPECT_NE(e, nullptr) << tag;
      e->Key = key;
      e->Id = std::string(tag) + std::to_string(key);
      return e;
    };
    root.Key = 1;
    screen = add(&root, "TLUScreen", 2);
    image = add(screen, "TLUImage", 3);
    hidden = add(image, "TLUImage", 4);
    hidden->NotSave = true;
    shape = add(hidden, "TLUShape", 5);
    text = add(screen, "TLUText", 6);
    list = add(screen, "TLUImList", 7);
    anim = add(&root, "TLUAnim", 8);
    // Animation key 9 and image 10 inside it are created like any other element, but the state
    // leaves both out.
    animKey = add(anim, "TLUAnKey", 9);
    keyImage = add(animKey, "TLUImage", 10);
    screen2 = add(&root, "TLUScreen", 11);
    image2 = add(screen2, "TLUImage", 12);
    // These are the defaults that play() changes: COUNT is 0, TARGET points nowhere and the list's
    // element string is empty.
    access.setVariable(*image, "COUNT", StateValue::integer(0));
    access.setReference(*image, "TARGET", nullptr);
    access.listElements[list] = "";
  }

  // Values that differ from the defaults everywhere the state reaches.
  void play() {
    // Changes go through properties and setters. hidden and keyImage are changed as well, and the
    // load test checks that they stay at their defaults.
    root.setProperty("Lang", std::string("deu.lng"));
    screen->setProperty("X", int64_t{5});
    screen->setProperty("Y", int64_t{7});
    image->rX = 10.5;
    image->rY = 20.25;
    image->setProperty("Tag", std::string("moved"));
    // Order is set through SetOrder; the load test checks that the root's maxLayer follows it.
    image->SetOrder(3);
    hidden->setProperty("Tag", std::string("not saved"));
    shape->setProperty("Par1", 2.5);
    text->setProperty("Text", std::string("\xCF\xF0\xE8\xE2\xE5\xF2"));  // Windows-1251 bytes
    text->SetVis(false);
    list->setProperty("ColCount", int64_t{3});
    anim->setProperty("Pos", int64_t{4});
    keyImage->setProperty("Tag", std::string("inside a key"));
    image2->rX = -3.75;
    access.setVariable(*image, "COUNT", StateValue::integer(42));
    // TARGET now refers to the text element, key 6, which the state stores as an element key.
    access.setReference(*image, "TARGET", text);
    access.listElements[list] = "3;12;";
  }

  // Saves the whole tree from root and returns the bytes.
  std::string save() { return saveElementState(root, access); }
};

// Names recorded for one key, in file order.
std::vector<std::string> namesOfKey(const std::vector<StateRecord>& records, int32_t key) {
  std::vector<std::string> names;
  for (const StateRecord& r : records) {
    if (r.key == key) names.push_back(r.name);
  }
  return names;
}

// Returns the first record with the given key and name, or null. The pointer points into records
// and is valid only while that vector lives.
const StateRecord* findRecord(const std::vector<StateRecord>& records, int32_t key, std::string_view name) {
  for (const StateRecord& r : records) {
    if (r.key == key && r.name == name) return &r;
  }
  return nullptr;
}

// play() is not called, so these are the untouched defaults: every listed name is written whether
// or not its value changed.
TEST(SavedStateWalk, EachClassSavesItsListedPropertiesMinusTheSkippedOnesInListOrder) {
  SmallGame game;
  const std::vector<StateRecord> records = readSavedState(game.save(), "small");
  // Lists written out from the classes' property lists, without the names a state never holds.
  const std::vector<std::string> root = {"X",          "Y",       "VIS",    "INITSCREEN",    "FILEFONTS",
                                         "HXTRANSLEV", "DEFLANG", "LANG",   "LOADINGSCREEN", "INIFILE",
                                         "SOUNDFILE",  "MAXMEM",  "CHEATS", "SAVEERR",       "ALWAYSLOADIM"};
  const std::vector<std::string> screen = {"X",     "Y",           "VIS",     "IMBACK", "SIZEX",
                                           "SIZEY", "HXDRAWFX",    "AGRO",    "MODAL",  "ORDER",
                                           "TAG",   "ALLWAYSLOAD", "AUTOINIT"};
  const std::vector<std::string> image = {
      "VIS",     "IMIMAGE",      "HXDRAWFX",  "POSHOR", "POSVERT",  "SCALE", "ANGLE", "HXCOLOR",
      "HXTRANS", "MOUSEDNOTVIS", "MOUSEDVIS", "ANIM",   "NOMSDURA", "ORDER", "RX",    "RY",
      "SCALEX",  "SCALEY",       "TAG",       "TEXTID", "COUNT",    "TARGET"};
  const std::vector<std::string> shape = {
      "VIS", "HXDRAWFX", "HXCOLOR", "HXTRANS", "MOUSEDNOTVIS", "MOUSEDVIS", "NOMSDURA", "ORDER", "RX",
      "RY",  "SIZEX",    "SIZEY",   "TAG",     "CROP",         "SHAPETYPE", "PAR1",     "PAR2",  "PAR3"};
  EXPECT_EQ(namesOfKey(records, 1), root);
  EXPECT_EQ(namesOfKey(records, 2), screen);
  EXPECT_EQ(namesOfKey(records, 3), image);
  EXPECT_EQ(namesOfKey(records, 5), shape);
  // The list's other names are not checked here; only ELEMENTS, taken from access.listElements, is
  // required to come last and exactly once.
  const std::vector<std::string> list = namesOfKey(records, 7);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "ELEMENTS");
  EXPECT_EQ(std::count(list.begin(), list.end(), "ELEMENTS"), 1);
}

// Images, texts and shapes store RX and RY as extended floats instead of X and Y; screens store X
// and Y as integers.
TEST(SavedStateWalk, ImagesSaveTheirExactPositionScreensTheirWholePixels) {
  SmallGame game;
  game.play();
  const std::vector<StateRecord> records = readSavedState(game.save(), "small");
  const StateRecord* rx = findRecord(records, 3, "RX");
  const StateRecord* ry = findRecord(records, 3, "RY");
  ASSERT_NE(rx, nullptr);
  ASSERT_NE(ry, nullptr);
  EXPECT_EQ(rx->value, StateValue::extended(10.5));
  EXPECT_EQ(ry->value, StateValue::extended(20.25));
  EXPECT_EQ(findRecord(records, 3, "X"), nullptr);
  EXPECT_EQ(findRecord(records, 3, "Y"), nullptr);
  ASSERT_NE(findRecord(records, 2, "X"), nullptr);
  EXPECT_EQ(findRecord(records, 2, "X")->value, StateValue::integer(5));
  EXPECT_EQ(findRecord(records, 2, "Y")->value, StateValue::integer(7));
  // Texts and shapes keep their exact position too.
  EXPECT_EQ(findRecord(records, 6, "X"), nullptr);
  EXPECT_NE(findRecord(records, 6, "RX"), nullptr);
}

// Element 4 is NotSave and writes nothing, yet its child 5 still writes. Animation 8 writes, while
// its key 9 and the image 10 inside that key do not.
TEST(SavedStateWalk, NotSaveAndAnimationKeysWriteNothingOfTheirOwn) {
  SmallGame game;
  game.play();
  const std::vector<StateRecord> records = readSavedState(game.save(), "small");
  EXPECT_TRUE(namesOfKey(records, 4).empty()) << "NotSave element";
  EXPECT_FALSE(namesOfKey(records, 5).empty()) << "child of a NotSave element";
  EXPECT_EQ(findRecord(records, 5, "PAR1")->value, StateValue::extended(2.5));
  EXPECT_FALSE(namesOfKey(records, 8).empty()) << "animation";
  EXPECT_TRUE(namesOfKey(records, 9).empty()) << "animation key";
  EXPECT_TRUE(namesOfKey(records, 10).empty()) << "image inside an animation key";
  // Tree order: every element's records together, parents before children, siblings in list order.
  std::vector<int32_t> order;
  for (const StateRecord& r : records) {
    // Collapsing runs of one key gives the element order; a key whose records were split into two
    // runs would appear twice and fail the comparison.
    if (order.empty() || order.back() != r.key) order.push_back(r.key);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8, 11, 12}));
}

// COUNT and TARGET come after the class's own names, in the order the constructor declared them.
TEST(SavedStateWalk, VariablesFollowThePropertiesAndReferencesSaveTheKey) {
  SmallGame game;
  game.play();
  const std::vector<StateRecord> records = readSavedState(game.save(), "small");
  const std::vector<std::string> names = namesOfKey(records, 3);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "COUNT");
  EXPECT_EQ(names.back(), "TARGET");
  EXPECT_EQ(findRecord(records, 3, "COUNT")->value, StateValue::integer(42));
  // The reference is stored as the key of the text element it names.
  EXPECT_EQ(findRecord(records, 3, "TARGET")->value, StateValue::elementKey(6));
  EXPECT_EQ(findRecord(records, 7, "ELEMENTS")->value, StateValue::text("3;12;"));
  // Text bytes are stored as given, without recoding.
  EXPECT_EQ(findRecord(records, 6, "TEXT")->value, StateValue::text("\xCF\xF0\xE8\xE2\xE5\xF2"));
  // Visibility is stored as an integer, which is 0 after SetVis(false).
  EXPECT_EQ(findRecord(records, 6, "VIS")->value, StateValue::integer(0));
}

TEST(SavedStateWalk, SavingTwiceGivesTheSameBytesAndAVariableLessIsShorter) {
  SmallGame game;
  game.play();
  const std::string first = game.save();
  // Saving leaves the tree and access unchanged, so a second save gives identical bytes.
  EXPECT_EQ(game.save(), first);
  // TARGET was declared after COUNT, so dropping the last entry removes it and one record fewer is
  // written.
  game.access.variables[game.image].pop_back();  // the script no longer creates TARGET
  const std::string shorter = game.save();
  EXPECT_LT(shorter.size(), first.size());
  EXPECT_EQ(readSavedState(shorter, "shorter").size() + 1, readSavedState(first, "first").size());
}

TEST(SavedStateWalk, LoadingIntoAFreshTreeRestoresEveryValue) {
  SmallGame saved;
  saved.play();
  const std::string state = saved.save();

  SmallGame fresh;
  // The fresh tree's own state differs, so matching it after the load shows that the load did the
  // work.
  ASSERT_NE(fresh.save(), state);
  const StateLoadResult result = loadElementState(fresh.root, state, fresh.access, "small");
  EXPECT_EQ(result.records, readSavedState(state, "small").size());
  EXPECT_EQ(result.applied, result.records);
  // The fresh tree has the same shape, so every record finds its element without a whole-tree
  // search.
  EXPECT_EQ(result.fullSearches, 0u);
  EXPECT_FALSE(result.damage.has_value());

  // Saving again after the load reproduces the state byte for byte.
  EXPECT_EQ(fresh.save(), state);
  EXPECT_EQ(fresh.image->rX, 10.5);
  EXPECT_EQ(fresh.screen->X(), 5);
  EXPECT_EQ(fresh.image->Tag, "moved");
  EXPECT_EQ(fresh.image->Order, 3);
  EXPECT_EQ(fresh.root.maxLayer(), 3) << "Order is assigned through its setter";
  EXPECT_FALSE(fresh.text->Vis);
  // The reference now names the fresh tree's element with key 6, not the saved tree's.
  EXPECT_EQ(fresh.access.referenceOf(*fresh.image, "TARGET"), fresh.text);
  EXPECT_EQ(fresh.access.find(*fresh.image, "COUNT")->value, StateValue::integer(42));
  EXPECT_EQ(fresh.access.listElements[fresh.list], "3;12;");
  // Neither the NotSave element nor anything inside an animation key changed.
  EXPECT_EQ(fresh.hidden->Tag, "");
  EXPECT_EQ(fresh.keyImage->Tag, "");
}

// An empty state is not damage: nothing is applied, nothing is logged and the tree is unchanged.
TEST(SavedStateWalk, LoadingAnEmptyStateAppliesNothing) {
  SmallGame game;
  const std::string before = game.save();
  LogCapture log;
  const StateLoadResult result = loadElementState(game.root, "", game.access, "empty");
  EXPECT_EQ(result.records, 0u);
  EXPECT_EQ(result.applied, 0u);
  EXPECT_FALSE(result.damage.has_value());
  EXPECT_EQ(game.save(), before);
  EXPECT_EQ(log.text(), "");
}

// One record for each way of being skipped. Unknown key 999 counts as missingKey, and NotSave
// element 4 counts as notSaved. An unknown name on image 3 and ELEMENTS on animation key 9, which
// has no such name, count as notHandled. Only the last record applies.
TEST(SavedStateWalk, RecordsThatFindNoElementOrNameChangeNothing) {
  SmallGame game;
  const std::string before = game.save();
  SavedStateWriter state;
  state.append(999, "TAG", StateValue::text("no such element"));
  state.append(4, "TAG", StateValue::text("NotSave element"));
  state.append(3, "NOSUCHNAME", StateValue::integer(1));
  state.append(9, "ELEMENTS", StateValue::text("3;"));  // only image lists know it
  state.append(3, "TAG", StateValue::text("applied"));
  const StateLoadResult result = loadElementState(game.root, state.bytes(), game.access, "skips");
  EXPECT_EQ(result.records, 5u);
  EXPECT_EQ(result.missingKey, 1u);
  EXPECT_EQ(result.notSaved, 1u);
  EXPECT_EQ(result.notHandled, 2u);
  EXPECT_EQ(result.applied, 1u);
  EXPECT_EQ(game.hidden->Tag, "");
  EXPECT_EQ(game.image->Tag, "applied");
  // Once the applied Tag is cleared again the tree saves as before, so the skipped records changed
  // nothing.
  game.image->Tag.clear();
  EXPECT_EQ(game.save(), before);
}

// An element key of 0 clears the reference, and so does a key that no element has.
TEST(SavedStateWalk, ReferencesToNoElement) {
  SmallGame game;
  game.access.setReference(*game.image, "TARGET", game.text);
  SavedStateWriter state;
  state.append(3, "TARGET", StateValue::elementKey(0));
  ASSERT_EQ(loadElementState(game.root, state.bytes(), game.access, "refs").applied, 1u);
  EXPECT_EQ(game.access.referenceOf(*game.image, "TARGET"), nullptr) << "key 0 is no element";

  SavedStateWriter missing;
  missing.append(3, "TARGET", StateValue::elementKey(12345));
  game.access.setReference(*game.image, "TARGET", game.text);
  loadElementState(game.root, missing.bytes(), game.access, "refs");
  EXPECT_EQ(game.access.referenceOf(*game.image, "TARGET"), nullptr);

  // Any element of the tree can be referred to, also one inside an animation key.
  SavedStateWriter inside;
  // Key 10 lies inside an animation key, where no state is saved, yet references still resolve to
  // it.
  inside.append(3, "TARGET", StateValue::elementKey(10));
  loadElementState(game.root, inside.bytes(), game.access, "refs");
  EXPECT_EQ(game.access.referenceOf(*game.image, "TARGET"), game.keyImage);
}

TEST(SavedStateWalk, TheStateOfAnotherGameIsHarmless) {
  // The sample game's keys partly coincide with the small game's, for elements of other classes.
  TLUDB sample;
  GameFileContext context;
  // Loads the sample game from its packed bytes; no loading problem may be reported.
  sample.loadRecord(testing::sampleGameBytes(), true, context);
  ASSERT_EQ(context.problems, 0u);
  ScriptedStateAccess sampleAccess;
  // The sample's state is saved with its own fresh access, separate from the small game's.
  const std::string sampleState = saveElementState(sample, sampleAccess);
  ASSERT_FALSE(sampleState.empty());

  SmallGame game;
  const StateLoadResult result = loadElementState(game.root, sampleState, game.access, "sample");
  EXPECT_EQ(result.records, readSavedState(sampleState, "sample").size());
  // Each record lands in exactly one of the four counts.
  EXPECT_EQ(result.applied + result.notHandled + result.missingKey + result.notSaved, result.records);
  // The shared keys belong to elements of other classes, so at least some records are not handled
  // or find no key.
  EXPECT_GT(result.notHandled + result.missingKey, 0u);
  EXPECT_FALSE(game.save().empty());

  // With no key in common nothing at all changes.
  SmallGame other;
  other.play();
  // Moves every key of the other tree up by 1000 with a depth-first walk, so no key matches
  // untouched's keys 1 to 12.
  std::vector<TLUElement*> pending{&other.root};
  while (!pending.empty()) {
    TLUElement* e = pending.back();
    pending.pop_back();
    e->Key += 1000;
    for (TLUElement* child : e->children()) pending.push_back(child);
  }
  SmallGame untouched;
  const std::string before = untouched.save();
  const StateLoadResult none = loadElementState(untouched.root, other.save(), untouched.access, "other");
  // Every record then misses its key, and the tree saves as before.
  EXPECT_EQ(none.missingKey, none.records);
  EXPECT_EQ(untouched.save(), before);
}

TEST(SavedStateWalk, ADamagedStateIsAppliedUpToTheDamage) {
  SmallGame saved;
  saved.play();
  const std::string state = saved.save();
  const std::vector<StateRecord> records = readSavedState(state, "small");
  // Cut inside the image's COUNT record: everything before it is applied, COUNT and later records are not.
  const StateRecord* count = findRecord(records, 3, "COUNT");
  ASSERT_NE(count, nullptr);
  // COUNT's record offset plus 6 ends inside the name length: 4 key bytes, then 2 of the 4 length
  // bytes.
  const std::string cut = state.substr(0, count->offset + 6);

  SmallGame fresh;
  LogCapture log;
  const StateLoadResult result = loadElementState(fresh.root, cut, fresh.access, "cut.sav");
  ASSERT_TRUE(result.damage.has_value());
  EXPECT_EQ(result.damage->recordOffset, count->offset);
  EXPECT_TRUE(log.contains("saved state cut.sav: record at offset " + std::to_string(count->offset)))
      << log.text();
  // count points into records, so the difference is COUNT's index, which is the number of records
  // before it; all of those apply.
  EXPECT_EQ(result.applied, static_cast<size_t>(count - records.data()));
  // rX and Tag come before COUNT in the image's records, so they apply. COUNT and text 6's records
  // come later and keep their defaults.
  EXPECT_EQ(fresh.image->rX, 10.5);
  EXPECT_EQ(fresh.image->Tag, "moved");
  EXPECT_EQ(fresh.access.find(*fresh.image, "COUNT")->value, StateValue::integer(0));
  EXPECT_EQ(static_cast<TLUText*>(fresh.text)->Text, "");
}

// A deeper generated tree: images inside images, NotSave branches, animations with keys. Returns the count.
size_t buildNested(TLUElement& parent, int depth, int32_t& nextKey, int seed) {
  size_t made = 0;
  for (int i = 0; i < 4; ++i) {
    const int kind = (seed + i) % 5;
    const char* tag = kind == 0 ? "TLUText" : kind == 1 ? "TLUShape" : kind == 2 ? "TLUAnim" : "TLUImage";
    if (parent.className() == "TLUDB") tag = kind == 2 ? "TLUAnim" : "TLUScreen";
    TLUElement* e = parent.CreateChild(tag);
    if (e == nullptr) continue;
    e->Key = nextKey++;
    e->NotSave = (e->Key % 11) == 0;
    ++made;
    if (e->className() == "TLUAnim") {
      TLUElement* key = e->CreateChild("TLUAnKey");
      key->Key = nextKey++;
      TLUElement* inKey = key->CreateChild("TLUImage");
      inKey->Key = nextKey++;
      made += 2;
    } else if (depth > 0) {
      made += buildNested(*e, depth - 1, nextKey, seed + i + 1);
    }
  }
  return made;
}

TEST(SavedStateWalk, AnUnchangedTreeLoadsWithoutSearchingTheWholeTree) {
  TLUDB root;
  root.Key = 1;
  int32_t nextKey = 2;
  // Adding one counts the root.
  const size_t elements = buildNested(root, 5, nextKey, 0) + 1;
  ASSERT_GT(elements, 500u);
  ScriptedStateAccess access;
  std::vector<TLUElement*> pending{&root};
  while (!pending.empty()) {
    TLUElement* e = pending.back();
    pending.pop_back();
    // A distinct Tag per element, plus a variable on every third key, gives each element records
    // of its own.
    e->Tag = "t" + std::to_string(e->Key);
    if (e->Key % 3 == 0) access.setVariable(*e, "V", StateValue::integer(e->Key));
    for (TLUElement* child : e->children()) pending.push_back(child);
  }
  const std::string state = saveElementState(root, access);
  // Loading the state back into the tree it came from applies every record without a whole-tree
  // search.
  const StateLoadResult same = loadElementState(root, state, access, "nested");
  EXPECT_EQ(same.applied, same.records);
  EXPECT_EQ(same.fullSearches, 0u);

  // One element gone from the middle: its records find nothing; a search or two finds the way again.
  TLUElement* victim = nullptr;
  // The victim is the first image directly under a screen that is saved and has children, so its
  // subtree holds more than one element.
  for (TLUElement* screen : root.children()) {
    for (TLUElement* child : screen->children()) {
      if (victim == nullptr && !child->NotSave && child->className() == "TLUImage" &&
          !child->children().empty())
        victim = child;
    }
  }
  ASSERT_NE(victim, nullptr);
  const int32_t victimKey = victim->Key;
  size_t victimRecords = 0;
  // Adding the bool counts the victim's own records.
  for (const StateRecord& r : readSavedState(state, "nested")) victimRecords += r.key == victimKey;
  ASSERT_GT(victimRecords, 0u);
  const size_t victimSubtree = [&] {
    size_t n = 0;
    std::vector<const TLUElement*> stack{victim};
    while (!stack.empty()) {
      const TLUElement* e = stack.back();
      stack.pop_back();
      ++n;
      for (const TLUElement* c : e->children()) stack.push_back(c);
    }
    return n;
  }();
  ASSERT_GT(victimSubtree, 1u);
  // The victim's records now find no element; the checks below allow other misses beyond those.
  delete victim;
  const StateLoadResult changed = loadElementState(root, state, access, "nested");
  EXPECT_GE(changed.missingKey, victimRecords);
  EXPECT_EQ(changed.applied + changed.missingKey, changed.records);
  // Full searches stay bounded by the victim's subtree size plus one.
  EXPECT_LE(changed.fullSearches, victimSubtree + 1);
}

TEST(SavedStateWalk, AnAssignmentThatDestroysElementsDoesNotDerailTheLoader) {
  SmallGame saved;
  saved.play();
  const std::string state = saved.save();

  // An access whose assignment of the screen's TAG destroys the screen's image subtree, as a setter with
  // side effects might.
  struct Destroying : ScriptedStateAccess {
    TLUElement* victim = nullptr;
    // On the screen's (key 2) TAG assignment this deletes the image (key 3) before forwarding. The
    // screen's records come before the image's in tree order, so the image's records arrive after
    // it is gone.
    bool assign(TLUElement& element, std::string_view name, const StateValue& value,
                TLUElement* referenced) override {
      if (name == "TAG" && victim != nullptr && element.Key == 2) {
        delete victim;
        // Cleared so the deletion happens only once.
        victim = nullptr;
      }
      return ScriptedStateAccess::assign(element, name, value, referenced);
    }
  } access;
  SmallGame fresh;
  access.victim = fresh.image;
  const StateLoadResult result = loadElementState(fresh.root, state, access, "destroy");
  // The deleted image's records count as missing keys.
  EXPECT_GT(result.missingKey, 0u);
  // Text 6 and image 12, whose records follow the deletion, still load.
  EXPECT_EQ(static_cast<TLUText*>(fresh.text)->Text, "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(fresh.image2->rX, -3.75);
}

}  // namespace
}  // namespace lu
