// The two seams through which later subsystems plug into the element model without the model depending on
// them: the script engine prepares script texts as they are set, and the media store resolves picture and
// font names as they are set. Both default to doing nothing beyond storing what they are given.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lu {

class TLUElement;

// A script property keeps the text as stored in the game file and the form the interpreter runs.
struct ScriptText {
  std::string raw;
  std::string prepared;
};

// Turns a raw script text into its prepared form. Without a hook the prepared text is the raw text itself,
// so that a script engine installed later still sees every script's text.
using ScriptPrepareHook = std::function<std::string(std::string_view raw)>;
// Installs the hook (an empty function restores the default); returns the previous one.
ScriptPrepareHook setScriptPrepareHook(ScriptPrepareHook hook);
// Runs the current hook once on `raw`.
std::string prepareScriptText(std::string_view raw);

// Called after an image or font name (imImage, ImBack, Font) was stored on an element, with the property
// name and the new value; the media store resolves the name here. Without a hook nothing else happens.
using MediaNameHook =
    std::function<void(TLUElement& element, std::string_view property, std::string_view name)>;
MediaNameHook setMediaNameHook(MediaNameHook hook);
void notifyMediaName(TLUElement& element, std::string_view property, std::string_view name);

}  // namespace lu
