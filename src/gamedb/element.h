// TLUElement: the base of every game object. Holds the fields common to all classes, the tree links, the
// layer range, the 32-bit handle that scripts use to refer to elements (unique within its tree), and the
// virtual operations with their base behaviour. The tree's services (tree_services.h) are owned by the root.
// The element classes (db.h, screen.h, image.h ...) derive from it directly; the game-file reader
// (game_file_reader.cpp) fills it through its class's property table (property.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedb/property.h"
#include "gamedb/tree_services.h"

namespace lu {

class TLUDB;
struct GameFileContext;

class TLUElement {
 public:
  // Creates an element under `parent` (appended to its children, made visible, MousedVis set), or, without a
  // parent, a root that refers to itself and stays invisible.
  explicit TLUElement(TLUElement* parent);
  // Destroys the subtree and removes the element from its parent's children.
  virtual ~TLUElement();
  TLUElement(const TLUElement&) = delete;
  TLUElement& operator=(const TLUElement&) = delete;

  // --- class identity and listed properties
  virtual std::string_view className() const;
  virtual const PropertyTable& properties() const;
  // Typed access by name through the class's table; false / empty when the class lists no such property.
  bool getProperty(std::string_view name, PropertyValue& out) const;
  bool setProperty(std::string_view name, const PropertyValue& value);

  // --- handles: a nonzero number for scripts, unique within the tree; a destroyed element's handle finds
  // nothing
  uint32_t handle() const { return handle_; }
  // The element of this tree with that handle, or nullptr.
  TLUElement* elementFromHandle(uint32_t handle) const { return services_->elementByHandle(handle); }
  // The services of this element's tree (owned by the root).
  TreeServices& services() const { return *services_; }

  // --- tree
  TLUElement* parent() const { return parent_; }
  TLUElement* root() const { return root_; }
  const std::vector<TLUElement*>& children() const { return children_; }
  // The factory: a new child of the class whose name equals `tag` byte for byte, when that class may stand
  // under this element's class; nullptr otherwise. Made by the tree's factory for that class, else as the
  // model class.
  TLUElement* CreateChild(std::string_view tag);
  void AssignNextKey();
  TLUElement* FindByKey(int32_t key);
  // FindByKey; when `next` is null on entry it receives the element that follows the found one: its next
  // sibling or, for a last child, the next sibling of the nearest ancestor that has one.
  TLUElement* FindByKeyWithHint(int32_t key, TLUElement*& next);
  // The first direct child of `element` whose Id equals `id` without regard to case (Windows-1251).
  static TLUElement* FindChildById(const TLUElement* element, std::string_view id);
  void SetOrder(int32_t n);
  void ClearMediaLoaded();
  int32_t minLayer() const { return minLayer_; }
  int32_t maxLayer() const { return maxLayer_; }
  bool mediaLoaded() const { return mediaLoaded_; }

  // X and Y: the position rounded to whole pixels, halves to even.
  int32_t X() const { return roundHalfEven(rX); }
  int32_t Y() const { return roundHalfEven(rY); }

  // --- virtual operations, in slot order
  virtual void SetVis(bool v);
  virtual void SetX(int32_t x);
  virtual void SetY(int32_t y);
  virtual void SetSizeX(int32_t size);
  virtual void SetSizeY(int32_t size);
  virtual int32_t GetSizeX() const;
  virtual int32_t GetSizeY() const;
  virtual int32_t AbsX() const;
  virtual int32_t AbsY() const;
  // The element under (x, y) in `layer`, in this element's coordinates; the base element is never its own
  // hit.
  virtual TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin);
  virtual void SetPos(int32_t x, int32_t y);
  // Reads one element record of the game file into this element and creates its subtree.
  void LoadFromData(std::string_view data, bool keepKeys);
  // Draws the pass of `layer`; the base draws nothing itself and passes the layer on to visible children.
  virtual void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY);
  // The events: each runs its script through the tree's event runner (none: no script runs) and visits
  // children by the event's rule. Process runs only for a visible element or one with MousedNotVis, and
  // then calls every child's Process; Init runs once per element (a TLUScreen with AutoInit false is
  // marked inited and skipped with its subtree); Update and the mouse events do not visit children.
  virtual void Process();
  virtual void Show();
  virtual void MouseIn();
  virtual void MouseOut();
  virtual void MouseDown();
  virtual void MouseUp();
  virtual void MouseMove();
  virtual void Update();
  virtual void Init();
  virtual void Reinit();
  virtual void AfterLoad();
  // Resolves the image and font references by writing each back through its setter; once per load.
  virtual void LoadMedia();
  virtual void ReloadMedia();

  // --- fields, in declaration order
  bool MousedNotVis = false;
  ScriptText exMouseMove, exInit, exMouseUp, exVarRS, exMouseOut, exMouseIn, exAfterLoad, exMouseDown,
      exUpdate, exProcess, exShow, exRender;
  bool MousedVis = false;
  bool NoMsDURA = false;
  int32_t Order = 0;
  bool MsKeep = false;
  bool NotSave = false;
  bool AutoInit = true;
  bool inited = false;
  bool keepLoaded = false;
  std::string Id;
  std::string Tag;
  int32_t Key = 0;
  double rX = 0.0;
  double rY = 0.0;
  bool Vis = false;

  // What the runtime keeps for this element (its captured variables); null until the runtime sets it.
  std::unique_ptr<ElementRuntimeData> runtimeData;

  // The record reader behind LoadFromData, also called for each child record with the reading position in
  // the file; classes that must react to a finished record (an animation key) override it and call the base.
  virtual void loadRecord(std::string_view data, bool keepKeys, GameFileContext& context);

 protected:
  // Deletes every child (last first). A root subclass whose members its children's destructors may use
  // calls this in its own destructor, before those members go.
  void deleteChildren();
  // Runs one script of this element through the tree's event runner, when there is one.
  void runEvent(std::string_view eventName, const ScriptText& script, bool captureVariables);

 private:
  void writeBackMediaReferences();

  // Only a root owns services; every element points at its root's.
  std::unique_ptr<TreeServices> ownServices_;
  TreeServices* services_ = nullptr;
  uint32_t handle_ = 0;
  TLUElement* root_ = nullptr;
  TLUElement* parent_ = nullptr;
  std::vector<TLUElement*> children_;
  int32_t maxLayer_ = 0;
  int32_t minLayer_ = 0;
  bool mediaLoaded_ = false;
};

// The five properties every class lists first.
const PropertyTable& baseElementProperties();

}  // namespace lu
