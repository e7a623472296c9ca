// The script-preparation and media-name hooks of the element model.
#include "gamedb/element_hooks.h"

#include <utility>

namespace lu {
namespace {

// Each hook is a function-local static, so it exists on first use. It starts as an empty
// std::function, which both callers below read as "no hook installed".
ScriptPrepareHook& scriptHook() {
  static ScriptPrepareHook hook;
  return hook;
}

MediaNameHook& mediaHook() {
  static MediaNameHook hook;
  return hook;
}

}  // namespace

ScriptPrepareHook setScriptPrepareHook(ScriptPrepareHook hook) {
  // std::exchange stores the new hook and returns the old one, so a caller can put the previous
  // hook back later.
  return std::exchange(scriptHook(), std::move(hook));
}

std::string prepareScriptText(std::string_view raw) {
  const ScriptPrepareHook& hook = scriptHook();
  // With no hook, the prepared text is a plain copy of the raw text.
  return hook ? hook(raw) : std::string(raw);
}

MediaNameHook setMediaNameHook(MediaNameHook hook) { return std::exchange(mediaHook(), std::move(hook)); }

void notifyMediaName(TLUElement& element, std::string_view property, std::string_view name) {
  const MediaNameHook& hook = mediaHook();
  if (hook) hook(element, property, name);
}

}  // namespace lu
