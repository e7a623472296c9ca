// The property lists of every element class, row by row, against the game-file layout: names, type letters,
// kinds and order; the class registry's order, short names and parent-child pairs; lookup by name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamedb/class_registry.h"
#include "gamedb/elements.h"

namespace lu {
namespace {

// One class's expected layout. The count is stated separately from the rows, so a row dropped or
// two rows run together in the string fail the size check instead of shortening the comparison
// unnoticed.
struct ExpectedList {
  const char* className;
  size_t count;
  const char* rows;  // "Name:Type" separated by spaces, in list order
};

// The game-file layout of each class, in registration order.
const ExpectedList kExpectedLists[] = {
    {"TLUDB", 33,
     "Key:I Id:S X:I Y:I Vis:B CurKey:I InitScreen:I exVarRS:S exInit:S exAfterLoad:S exMouseDown:S "
     "exMouseUp:S exUpdate:S exProcess:S FileRS:S FileFonts:S hxTransLev:Y DefLang:S Lang:S LoadingScreen:I "
     "NotSave:B exLoadImProcess:S IniFile:S SoundFile:S exKeyDown:S exExit:S exMouseMove:S MaxMem:I "
     "exCheat:S Cheats:S SaveErr:B exSetScreen:S AlwaysLoadIm:B"},
    {"TLUScreen", 23,
     "Key:I Id:S X:I Y:I Vis:B ImBack:S SizeX:I SizeY:I hxDrawFx:C Agro:I Modal:B exInit:S exAfterLoad:S "
     "exUpdate:S exProcess:S Order:I exVarRS:S exShow:S Tag:S AllwaysLoad:B NotSave:B exRender:S AutoInit:B"},
    {"TLUImage", 38,
     "Key:I Id:S X:I Y:I Vis:B imImage:S hxDrawFx:C PosHor:TLUPosHor PosVert:TLUPosVert Scale:X Angle:X "
     "hxColor:C hxTrans:Y MousedNotVis:B exVarRS:S exInit:S exAfterLoad:S exMouseIn:S exMouseOut:S "
     "exMouseMove:S exMouseDown:S exMouseUp:S exUpdate:S exProcess:S MousedVis:B Anim:I NoMsDURA:B Order:I "
     "rX:R rY:R ScaleX:X ScaleY:X Interpol:B InterpolSc:B MsKeep:B Tag:S TextId:S NotSave:B"},
    {"TLUExScreen", 23,
     "Key:I Id:S X:I Y:I Vis:B PosHor:TLUPosHor PosVert:TLUPosVert obScreen:I exVarRS:S exInit:S "
     "exAfterLoad:S exMouseIn:S exMouseOut:S exMouseMove:S exMouseDown:S exMouseUp:S exUpdate:S exProcess:S "
     "Modal:B exShow:S Tag:S NotSave:B Processing:B"},
    {"TLUAnim", 28,
     "Key:I Id:S X:I Y:I Vis:B ImBack:S SizeX:I SizeY:I hxDrawFx:C Agro:I Modal:B Pos:I Morph:B Rep:B "
     "ShowAn:B Active:B exStop:S exStart:S exAnim:S exInit:S exUpdate:S Order:I Angle:X exVarRS:S Interpol:B "
     "Tag:S NotSave:B exProcess:S"},
    {"TLUAnKey", 8, "Key:I Id:S X:I Y:I Vis:B Count:W Morph:B NotSave:B"},
    {"TLUExAnim", 14,
     "Key:I Id:S X:I Y:I Vis:B PosHor:TLUPosHor PosVert:TLUPosVert obAnim:I Pos:I Rep:B Active:B exVarRS:S "
     "Tag:S NotSave:B"},
    {"TLUEffect", 18,
     "Key:I Id:S X:I Y:I Vis:B EffectFN:S DAnim:R Active:B exInit:S exAfterLoad:S exUpdate:S exProcess:S "
     "hxColor:C Order:I exVarRS:S Tag:S NotSave:B exStart:S"},
    {"TLUImList", 25,
     "Key:I Id:S X:I Y:I Vis:B RowCount:I ColCount:I Space:I ScrollPos:I SizeX:I SizeY:I ElWidth:I "
     "ElHeight:I Scale:R exInit:S exAfterLoad:S exUpdate:S exProcess:S Order:I exVarRS:S Tag:S NotSave:B "
     "exMouseIn:S exMouseOut:S exMouseDown:S"},
    {"TLUShape", 33,
     "Key:I Id:S X:I Y:I Vis:B hxDrawFx:C hxColor:C hxTrans:Y MousedNotVis:B exVarRS:S exInit:S "
     "exAfterLoad:S exMouseIn:S exMouseOut:S exMouseMove:S exMouseDown:S exMouseUp:S exUpdate:S exProcess:S "
     "MousedVis:B NoMsDURA:B Order:I rX:R rY:R SizeX:I SizeY:I Tag:S NotSave:B Crop:B ShapeType:TLUShapeType "
     "Par1:R Par2:R Par3:R"},
    {"TLUText", 44,
     "Key:I Id:S X:I Y:I Vis:B hxDrawFx:C hxColor1:C hxTrans1:Y hxColor2:C hxTrans2:Y MousedNotVis:B "
     "exVarRS:S exInit:S exAfterLoad:S exMouseIn:S exMouseOut:S exMouseMove:S exMouseDown:S exMouseUp:S "
     "exUpdate:S exProcess:S MousedVis:B NoMsDURA:B Order:I rX:R rY:R SizeX:I SizeY:I Font:S "
     "PosHor:TLUPosHor PosVert:TLUPosVert TextId:S AutoEnter:B EnEnter:B AutoScale:B Interval:R Text:S "
     "Scale:R Tag:S NotSave:B hxShadColor:C Emboss:B Shadow:B Uni:B"},
};

// Splits on whitespace, then splits each item at its first colon into name and type. An item with
// no colon gives the whole item as both name and type, because find returns npos and npos + 1
// wraps to 0.
std::vector<std::pair<std::string, std::string>> splitRows(const char* rows) {
  std::vector<std::pair<std::string, std::string>> result;
  std::istringstream in(rows);
  std::string item;
  while (in >> item) {
    const size_t colon = item.find(':');
    result.emplace_back(item.substr(0, colon), item.substr(colon + 1));
  }
  return result;
}

// I, C, Y and W are integers, R and X are floats, and S is a string. Every other type falls
// through to Enumeration: that includes B and the named types TLUPosHor, TLUPosVert and
// TLUShapeType.
PropertyKind expectedKind(const std::string& type) {
  if (type == "I" || type == "C" || type == "Y" || type == "W") return PropertyKind::Integer;
  if (type == "R" || type == "X") return PropertyKind::Float;
  if (type == "S") return PropertyKind::String;
  return PropertyKind::Enumeration;
}

// The registry must list classes in the same order as kExpectedLists, index for index. Both counts
// are asserted first, so the row loop never indexes the table past its end. For each row, the
// name, the printed type, the kind and the position returned by indexOf must all match.
TEST(GamedbPropertyTable, EveryClassListsItsValuesInFileOrder) {
  auto classes = registeredClasses();
  ASSERT_EQ(classes.size(), std::size(kExpectedLists));
  for (size_t c = 0; c < classes.size(); ++c) {
    const ExpectedList& expected = kExpectedLists[c];
    const ElementClass& cls = classes[c];
    SCOPED_TRACE(expected.className);
    EXPECT_EQ(cls.name, expected.className);
    const PropertyTable& table = *cls.properties;
    auto rows = splitRows(expected.rows);
    ASSERT_EQ(rows.size(), expected.count);
    ASSERT_EQ(table.size(), expected.count);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(table[i].name, rows[i].first) << "at " << i;
      EXPECT_EQ(typeName(table[i].type), rows[i].second) << rows[i].first;
      EXPECT_EQ(table[i].kind(), expectedKind(rows[i].second)) << rows[i].first;
      EXPECT_EQ(table.indexOf(rows[i].first), static_cast<int>(i));
    }
  }
}

// Compares table addresses, not contents, so each element must serve the registry's own table
// rather than a copy. Classes without a create function are skipped. TLUDB is checked directly
// through the root built on the stack.
TEST(GamedbPropertyTable, ElementsServeTheirClassTable) {
  TLUDB root;
  EXPECT_EQ(&root.properties(), findElementClass("TLUDB")->properties);
  for (const ElementClass& cls : registeredClasses()) {
    if (cls.create == nullptr) continue;
    TLUElement* element = cls.create(&root);
    EXPECT_EQ(element->className(), cls.name);
    EXPECT_EQ(&element->properties(), cls.properties) << cls.name;
  }
}

// Lookup ignores case but not padding, so "Key " with a trailing space is not found, and neither
// is the empty name. It also finds only this class's rows: SizeX and exShow appear in other
// classes' lists but not in TLUImage's.
TEST(GamedbPropertyTable, LookupByNameIgnoresCase) {
  const PropertyTable& image = TLUImage::propertyTable();
  struct Case {
    const char* name;
    const char* found;  // nullptr: not listed
  };
  const Case cases[] = {
      {"imImage", "imImage"}, {"IMIMAGE", "imImage"}, {"hxtrans", "hxTrans"}, {"rx", "rX"},
      {"SizeX", nullptr},     {"exShow", nullptr},    {"", nullptr},          {"Key ", nullptr},
  };
  for (const Case& c : cases) {
    const PropertyDef* row = image.find(c.name);
    if (c.found == nullptr) {
      EXPECT_EQ(row, nullptr) << c.name;
    } else {
      ASSERT_NE(row, nullptr) << c.name;
      EXPECT_STREQ(row->name, c.found);
    }
  }
}

TEST(GamedbPropertyTable, ScriptAndMediaRowsAreRecognisedByName) {
  std::vector<std::string> media;
  std::set<std::string> scripts;
  for (const ElementClass& cls : registeredClasses()) {
    for (const PropertyDef& row : *cls.properties) {
      // rfind with position 0 only checks whether the name starts with "ex", so the expectation
      // holds exactly for names beginning with "ex".
      const std::string name = row.name;
      if (row.isMediaReference()) media.push_back(std::string(cls.shortName) + "." + name);
      // A script row is exactly one whose name begins with "ex"; all are strings.
      EXPECT_EQ(row.isScript(), name.rfind("ex", 0) == 0) << cls.shortName << "." << name;
      if (row.isScript()) {
        scripts.insert(std::string(cls.shortName) + "." + name);
        EXPECT_EQ(row.type, PropertyType::String) << row.name;
      }
    }
  }
  // Media rows are kept in a vector, so their order counts. It follows the registry's class order
  // and then row order within each class, and exactly these four rows may answer true.
  EXPECT_EQ(media, (std::vector<std::string>{"Screen.ImBack", "Image.imImage", "Anim.ImBack", "Text.Font"}));
  // Each class's script rows, from the game-file layout of every class (not from the tables under test).
  const std::map<std::string, std::vector<std::string>> expected = {
      {"DB",
       {"exVarRS", "exInit", "exAfterLoad", "exMouseDown", "exMouseUp", "exUpdate", "exProcess",
        "exLoadImProcess", "exKeyDown", "exExit", "exMouseMove", "exCheat", "exSetScreen"}},
      {"Screen", {"exInit", "exAfterLoad", "exUpdate", "exProcess", "exVarRS", "exShow", "exRender"}},
      {"Image",
       {"exVarRS", "exInit", "exAfterLoad", "exMouseIn", "exMouseOut", "exMouseMove", "exMouseDown",
        "exMouseUp", "exUpdate", "exProcess"}},
      {"ExScreen",
       {"exVarRS", "exInit", "exAfterLoad", "exMouseIn", "exMouseOut", "exMouseMove", "exMouseDown",
        "exMouseUp", "exUpdate", "exProcess", "exShow"}},
      {"Anim", {"exStop", "exStart", "exAnim", "exInit", "exUpdate", "exVarRS", "exProcess"}},
      {"ExAnim", {"exVarRS"}},
      {"Effect", {"exInit", "exAfterLoad", "exUpdate", "exProcess", "exVarRS", "exStart"}},
      {"ImList",
       {"exInit", "exAfterLoad", "exUpdate", "exProcess", "exVarRS", "exMouseIn", "exMouseOut",
        "exMouseDown"}},
      {"Shape",
       {"exVarRS", "exInit", "exAfterLoad", "exMouseIn", "exMouseOut", "exMouseMove", "exMouseDown",
        "exMouseUp", "exUpdate", "exProcess"}},
      {"Text",
       {"exVarRS", "exInit", "exAfterLoad", "exMouseIn", "exMouseOut", "exMouseMove", "exMouseDown",
        "exMouseUp", "exUpdate", "exProcess"}},
  };
  // Entries are keyed as "Short.name", the same form the loop above builds for the set under test.
  // Because a set collapses duplicates, the size check also guards the hand-written map against a
  // repeated entry.
  std::set<std::string> expectedScripts;
  for (const auto& [cls, names] : expected) {
    for (const std::string& name : names) expectedScripts.insert(cls + "." + name);
  }
  EXPECT_EQ(expectedScripts.size(), 83u);  // 13 + 7 + 10 + 11 + 7 + 1 + 6 + 8 + 10 + 10
  EXPECT_EQ(scripts, expectedScripts);
}

// Short names drop the "TLU" prefix and match in any case, as "image", "EXSCREEN" and "db" show. A
// full class name is not accepted as a short name, and "Element" is not registered.
TEST(GamedbClassRegistry, ShortNamesAndLookup) {
  struct Case {
    const char* shortName;
    const char* className;  // nullptr: none
  };
  const Case cases[] = {{"Image", "TLUImage"}, {"image", "TLUImage"}, {"EXSCREEN", "TLUExScreen"},
                        {"db", "TLUDB"},       {"TLUImage", nullptr}, {"Element", nullptr}};
  for (const Case& c : cases) {
    const ElementClass* cls = findElementClassByShortName(c.shortName);
    if (c.className == nullptr) {
      EXPECT_EQ(cls, nullptr) << c.shortName;
    } else {
      ASSERT_NE(cls, nullptr) << c.shortName;
      EXPECT_EQ(cls->name, c.className);
    }
  }
  EXPECT_EQ(findElementClass("TLUIMAGE"), nullptr);  // class names are exact
}

// allowedParents lists each class's parents in the order the 29 pairs give them. TLUDB appears in
// no pair as a child, so its list is empty. isAllowedChild takes the parent first, which is
// consistent with the false cases: TLUAnKey is not among TLUText's parents, and TLUExScreen is not
// among TLUImage's.
TEST(GamedbClassRegistry, AllowedParentsFollowThePairsInOrder) {
  ASSERT_EQ(allowedClassPairs().size(), 29u);
  EXPECT_EQ(findElementClass("TLUImage")->allowedParents,
            (std::vector<std::string_view>{"TLUScreen", "TLUImage", "TLUAnKey", "TLUShape"}));
  EXPECT_EQ(findElementClass("TLUText")->allowedParents,
            (std::vector<std::string_view>{"TLUScreen", "TLUImage", "TLUText", "TLUShape"}));
  EXPECT_TRUE(findElementClass("TLUDB")->allowedParents.empty());
  EXPECT_TRUE(isAllowedChild("TLUAnim", "TLUAnKey"));
  EXPECT_FALSE(isAllowedChild("TLUAnKey", "TLUText"));
  EXPECT_FALSE(isAllowedChild("TLUExScreen", "TLUImage"));
}

}  // namespace
}  // namespace lu
