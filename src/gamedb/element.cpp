// TLUElement: construction, tree links, handles, property access and the base virtual operations.
#include "gamedb/element.h"

#include <algorithm>

#include "base/text_encoding.h"
#include "gamedb/class_registry.h"
#include "gamedb/common_rows.h"
#include "gamedb/db.h"

namespace lu {
namespace {

// The five rows every class lists first.
constexpr PropertyDef kBaseRows[] = {rows::kKey, rows::kId, rows::kX, rows::kY, rows::kVis};
static_assert(std::size(kBaseRows) == 5);

// Sums and differences of positions, in 64 bits and saturated to the 32-bit range: a position from a game
// or a script may lie anywhere in that range.
int32_t saturate(int64_t value) {
  // For example, INT32_MAX + 1 is 2147483648 in 64 bits and clamps back to 2147483647, so it does
  // not wrap to a negative number.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
int32_t saturatingSum(int32_t a, int32_t b) { return saturate(int64_t{a} + b); }
int32_t saturatingDifference(int32_t a, int32_t b) { return saturate(int64_t{a} - b); }

}  // namespace

const PropertyTable& baseElementProperties() {
  static const PropertyTable table("TLUElement", kBaseRows);
  return table;
}

// A root creates and owns the tree's services. A child shares its parent's services and is
// appended last, so it draws over earlier siblings and is hit-tested before them.
TLUElement::TLUElement(TLUElement* parent) {
  if (parent == nullptr) {
    ownServices_ = std::make_unique<TreeServices>();
    services_ = ownServices_.get();
    handle_ = services_->registerElement(this);
    root_ = this;
    return;
  }
  services_ = parent->services_;
  handle_ = services_->registerElement(this);
  root_ = parent->root_;
  parent_ = parent;
  parent->children_.push_back(this);
  // Not the virtual SetVis: subclasses are not constructed yet, and their own defaults follow.
  TLUElement::SetVis(true);
  MousedVis = true;
}

// Children are destroyed first, while the services still exist, so each can unregister its handle.
// A root's ownServices_ is destroyed only after this body, so the final unregister still reaches
// it.
TLUElement::~TLUElement() {
  deleteChildren();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
  }
  runtimeData.reset();
  services_->unregisterElement(handle_);
}

void TLUElement::deleteChildren() {
  // Last child first, so that no child has to search the list it is being removed from.
  while (!children_.empty()) {
    TLUElement* child = children_.back();
    children_.pop_back();
    // Clearing parent_ makes the child's destructor skip searching a list it has already left.
    child->parent_ = nullptr;
    delete child;
  }
}

std::string_view TLUElement::className() const { return "TLUElement"; }
const PropertyTable& TLUElement::properties() const { return baseElementProperties(); }

// Returns false and leaves `out` untouched when the class lists no such name.
bool TLUElement::getProperty(std::string_view name, PropertyValue& out) const {
  const PropertyDef* row = properties().find(name);
  if (row == nullptr) return false;
  out = row->get(*this);
  return true;
}

bool TLUElement::setProperty(std::string_view name, const PropertyValue& value) {
  const PropertyDef* row = properties().find(name);
  if (row == nullptr) return false;
  row->set(*this, value);
  return true;
}

// Three checks in turn: the class must exist and have a create function, and this class must allow
// it as a child. Only then does a factory registered in the tree take precedence over the model
// class's own create.
TLUElement* TLUElement::CreateChild(std::string_view tag) {
  const ElementClass* cls = findElementClass(tag);
  if (cls == nullptr || cls->create == nullptr) return nullptr;
  if (!isAllowedChild(className(), cls->name)) return nullptr;
  if (const ElementFactory* make = services_->factory(cls->name)) return (*make)(this);
  return cls->create(this);
}

// Keys come only from a TLUDB root. Any other root leaves Key unchanged.
void TLUElement::AssignNextKey() {
  auto* db = dynamic_cast<TLUDB*>(root_);
  if (db == nullptr) return;  // only a game root hands out keys
  // The increment is done unsigned: CurKey 2147483647 becomes 2147483648, which reads back as
  // -2147483648.
  db->CurKey = static_cast<int32_t>(static_cast<uint32_t>(db->CurKey) + 1u);  // wraps instead of overflowing
  Key = db->CurKey;
}

// Pre-order depth-first: the element itself, then each child's subtree in order. The first match
// wins.
TLUElement* TLUElement::FindByKey(int32_t key) {
  if (Key == key) return this;
  for (TLUElement* child : children_) {
    if (TLUElement* found = child->FindByKey(key)) return found;
  }
  return nullptr;
}

// The found element's own children are never chosen as next. If the found element and each of its
// ancestors are last children, next stays null.
TLUElement* TLUElement::FindByKeyWithHint(int32_t key, TLUElement*& next) {
  TLUElement* found = FindByKey(key);
  if (found == nullptr || next != nullptr) return found;
  for (const TLUElement* at = found; at->parent_ != nullptr; at = at->parent_) {
    const auto& siblings = at->parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), at);
    if (it + 1 != siblings.end()) {
      next = *(it + 1);
      break;
    }
  }
  return found;
}

// Returns nullptr for a null element; only direct children are searched.
TLUElement* TLUElement::FindChildById(const TLUElement* element, std::string_view id) {
  if (element == nullptr) return nullptr;
  for (TLUElement* child : element->children_) {
    if (cp1251EqualNoCase(child->Id, id)) return child;
  }
  return nullptr;
}

// The layer range only grows. It starts at [0, 0], and a lower Order later never shrinks it. For
// example, Order 5 under a parent whose max is 3 raises the parent to 5, then the grandparent,
// stopping at the first ancestor that already covers it.
void TLUElement::SetOrder(int32_t n) {
  Order = n;
  maxLayer_ = std::max(maxLayer_, n);
  minLayer_ = std::min(minLayer_, n);
  for (TLUElement* child = this; child->parent_ != nullptr; child = child->parent_) {
    TLUElement* up = child->parent_;
    const bool raised = child->maxLayer_ > up->maxLayer_;
    const bool lowered = child->minLayer_ < up->minLayer_;
    if (!raised && !lowered) break;
    if (raised) up->maxLayer_ = child->maxLayer_;
    if (lowered) up->minLayer_ = child->minLayer_;
  }
}

// Clears the whole subtree, so the next Render or LoadMedia resolves the media again.
void TLUElement::ClearMediaLoaded() {
  mediaLoaded_ = false;
  for (TLUElement* child : children_) child->ClearMediaLoaded();
}

void TLUElement::SetVis(bool v) { Vis = v; }
void TLUElement::SetX(int32_t x) { rX = x; }
void TLUElement::SetY(int32_t y) { rY = y; }
void TLUElement::SetSizeX(int32_t) {}
void TLUElement::SetSizeY(int32_t) {}
int32_t TLUElement::GetSizeX() const { return 0; }
int32_t TLUElement::GetSizeY() const { return 0; }
// The rounded X values summed up the parent chain, saturating at each step.
int32_t TLUElement::AbsX() const { return parent_ != nullptr ? saturatingSum(parent_->AbsX(), X()) : X(); }
int32_t TLUElement::AbsY() const { return parent_ != nullptr ? saturatingSum(parent_->AbsY(), Y()) : Y(); }

TLUElement* TLUElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold,
                                  int32_t margin) {
  // A visible element needs MousedVis to be hit-tested, an invisible one MousedNotVis. Otherwise
  // its whole subtree is skipped.
  if (Vis ? !MousedVis : !MousedNotVis) return nullptr;
  if (layer < minLayer_ || layer > maxLayer_) return nullptr;
  // Converts the point to child coordinates by subtracting this element's rounded position.
  const int32_t localX = saturatingDifference(x, X());
  const int32_t localY = saturatingDifference(y, Y());
  // Later children lie on top, so they are asked first.
  for (size_t i = children_.size(); i-- > 0;) {
    if (TLUElement* hit = children_[i]->ElementAt(layer, localX, localY, alphaThreshold, margin)) return hit;
  }
  return nullptr;
}

// Stores the fields directly, without the virtual SetX and SetY.
void TLUElement::SetPos(int32_t x, int32_t y) {
  rX = x;
  rY = y;
}

void TLUElement::Render(int32_t layer, uint32_t colour, int32_t, double originX, double originY) {
  // Media is resolved before the layer test, so even a draw in a layer outside the range loads it.
  if (!mediaLoaded_) LoadMedia();
  if (layer < minLayer_ || layer > maxLayer_) return;
  // By index: a child's drawing may not add children, but the list is never walked through a stale iterator.
  for (size_t i = 0; i < children_.size(); ++i) {
    TLUElement* child = children_[i];
    // Children receive this element's unrounded position added to the origin, and a flag of 0.
    if (child->Vis) child->Render(layer, colour, 0, originX + rX, originY + rY);
  }
}

// With no event runner registered, the event is silently skipped.
void TLUElement::runEvent(std::string_view eventName, const ScriptText& script, bool captureVariables) {
  if (ElementEventRunner* runner = services_->eventRunner())
    runner->runElementEvent(*this, eventName, script, captureVariables);
}

// Children are visited by index: a script may add elements, and the list is never walked through a stale
// iterator.
void TLUElement::Process() {
  if (!Vis && !MousedNotVis) return;  // the subtree is skipped too
  runEvent("Process", exProcess, false);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Process();
}

// Unlike Process, Show has no visibility check.
void TLUElement::Show() {
  runEvent("Show", exShow, false);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Show();
}

void TLUElement::MouseIn() { runEvent("ms_In", exMouseIn, false); }
void TLUElement::MouseOut() { runEvent("ms_Out", exMouseOut, false); }
void TLUElement::MouseDown() { runEvent("ms_Down", exMouseDown, false); }
void TLUElement::MouseUp() { runEvent("ms_Up", exMouseUp, false); }
void TLUElement::MouseMove() { runEvent("ms_Move", exMouseMove, false); }
void TLUElement::Update() { runEvent("Update", exUpdate, false); }

void TLUElement::Init() {
  if (inited) return;
  // The flag is set before the AutoInit test, so a skipped screen still counts as inited.
  inited = true;
  // A screen left out of the initialisation pass; "Init" from a script (Reinit) initialises it later.
  if (!AutoInit && className() == "TLUScreen") return;
  runEvent("Init", exInit, true);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Init();
}

// Runs "InitPr" over the whole subtree, ignoring and leaving the inited flags.
void TLUElement::Reinit() {
  runEvent("InitPr", exInit, true);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Reinit();
}

void TLUElement::AfterLoad() {
  runEvent("Load", exAfterLoad, false);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->AfterLoad();
}

void TLUElement::writeBackMediaReferences() {
  for (const PropertyDef& row : properties()) {
    // Reading a value and writing it back through its setter makes that setter resolve the
    // reference.
    if (row.isMediaReference()) row.set(*this, row.get(*this));
  }
}

void TLUElement::LoadMedia() {
  if (mediaLoaded_) return;
  writeBackMediaReferences();
  // Set after the write-back and before the children, so each element resolves once per load.
  mediaLoaded_ = true;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->LoadMedia();
}

void TLUElement::ReloadMedia() {
  // Only elements already loaded are resolved again, but the walk still reaches every descendant.
  if (mediaLoaded_) writeBackMediaReferences();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ReloadMedia();
}

}  // namespace lu
