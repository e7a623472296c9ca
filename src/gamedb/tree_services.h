// The services one element tree shares, owned by its root: the handle table that scripts' element
// references go through, the factories that make the runtime's element classes, the script preparer, the
// media-name hook and the event runner. Every element reaches them through its root, so two trees in one
// process never see each other's handles, hooks or scripts. The model alone installs nothing: elements are
// the plain model classes, scripts are not prepared and events run no script (what the file tools need).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lu {

class TLUElement;

// A script text in the form the interpreter runs; made by the tree's preparer, opaque to the model.
class PreparedScript {
 public:
  virtual ~PreparedScript() = default;
};

// A script property keeps the text as stored in the game file and the form the interpreter runs, made once
// when the property is set (null when the text is empty or the tree has no preparer).
struct ScriptText {
  std::string raw;
  std::shared_ptr<const PreparedScript> prepared;
};

// Data that the runtime keeps per element (the variables captured from its initialisation script); opaque to
// the model and destroyed with the element.
class ElementRuntimeData {
 public:
  virtual ~ElementRuntimeData() = default;
};

// The seam through which the model's event operations run scripts. The model walks the tree by the event
// rules (which elements, in which order, the inited flags); the runner runs one element's script.
class ElementEventRunner {
 public:
  virtual ~ElementEventRunner() = default;
  // Runs `script` of `element` as the event `eventName` ("Init", "ms_Down" ...). With `captureVariables`
  // the element's own variables are discarded first and become those the script leaves.
  virtual void runElementEvent(TLUElement& element, std::string_view eventName, const ScriptText& script,
                               bool captureVariables) = 0;
};

// Makes a new element of one class under `parent` (which then owns it).
using ElementFactory = std::function<TLUElement*(TLUElement* parent)>;
// Turns a raw script text into its prepared form (null for nothing to run).
using ScriptPreparer = std::function<std::shared_ptr<const PreparedScript>(std::string_view raw)>;
// Called after an image or font name (imImage, ImBack, Font) was stored on an element.
using MediaNameHook =
    std::function<void(TLUElement& element, std::string_view property, std::string_view name)>;

class TreeServices {
 public:
  TreeServices() = default;
  TreeServices(const TreeServices&) = delete;
  TreeServices& operator=(const TreeServices&) = delete;

  // --- element handles: numbers counting up from 1, never 0, skipping those still in use after a wrap; a
  // destroyed element's number finds nothing.
  uint32_t registerElement(TLUElement* element);
  void unregisterElement(uint32_t handle);
  TLUElement* elementByHandle(uint32_t handle) const;
  size_t liveElementCount() const { return live_.size(); }

  // --- factories: by exact class name ("TLUImage"); a class without one is made as the model class.
  void setFactory(std::string_view className, ElementFactory factory);
  const ElementFactory* factory(std::string_view className) const;

  // --- script preparation: install before the tree is read, since texts are prepared as they are set.
  void setScriptPreparer(ScriptPreparer preparer) { preparer_ = std::move(preparer); }
  std::shared_ptr<const PreparedScript> prepareScript(std::string_view raw) const;

  // --- media names
  void setMediaNameHook(MediaNameHook hook) { mediaHook_ = std::move(hook); }
  void notifyMediaName(TLUElement& element, std::string_view property, std::string_view name) const;

  // --- events: not owned; null means events run no script.
  void setEventRunner(ElementEventRunner* runner) { eventRunner_ = runner; }
  ElementEventRunner* eventRunner() const { return eventRunner_; }

 private:
  std::unordered_map<uint32_t, TLUElement*> live_;
  uint32_t lastHandle_ = 0;
  std::unordered_map<std::string, ElementFactory> factories_;
  ScriptPreparer preparer_;
  MediaNameHook mediaHook_;
  ElementEventRunner* eventRunner_ = nullptr;
};

}  // namespace lu
