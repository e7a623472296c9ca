// The luscript host over the element model: property reads and writes through each class's property table.
#include "game_host.h"

#include <cstdio>

#include "base/text_encoding.h"

namespace lu {

// 0 stands for no element. An element that is its own parent is treated as having none, so walks
// upward stop there.
ElementHandle GameScriptHost::ParentOf(ElementHandle element) const {
  const TLUElement* e = TLUElement::fromHandle(element);
  if (!e || !e->parent() || e->parent() == e) return 0;
  return e->parent()->handle();
}

bool GameScriptHost::GetVar(ElementHandle element, std::string_view name, ScriptValue& value) {
  const TLUElement* e = TLUElement::fromHandle(element);
  if (!e) return false;
  PropertyValue property;
  // Listed properties are looked up first, so a property name hides a child Id or built-in name
  // that is the same.
  if (e->getProperty(name, property)) {
    if (const auto* whole = std::get_if<int64_t>(&property)) {
      // Values that fit in 32 bits become plain integers and larger ones become wide integers; for
      // example, 3000000000 becomes a wide integer.
      value = *whole >= INT32_MIN && *whole <= INT32_MAX ? ScriptValue::integer(static_cast<int32_t>(*whole))
                                                         : ScriptValue::wideInteger(*whole);
    } else if (const auto* real = std::get_if<double>(&property)) {
      value = ScriptValue::real(*real);
    } else {
      value = ScriptValue::string(std::get<std::string>(property));
    }
    return true;
  }
  if (const TLUElement* child = TLUElement::FindChildById(e, name)) {
    value = ScriptValue::element(child->handle());
    return true;
  }
  // Built-in names are tried last. PARENT on an element without a parent falls through to false.
  if (name == "NIL") {
    value = ScriptValue::element(0);
  } else if (name == "SELF") {
    value = ScriptValue::element(e->handle());
  } else if (name == "CLASS") {
    value = ScriptValue::string(cp1251UpperCase(e->className()));
  } else if (name == "PARENT" && ParentOf(element) != 0) {
    value = ScriptValue::element(ParentOf(element));
  } else if (name == "CHILDCOUNT") {
    value = ScriptValue::integer(static_cast<int32_t>(e->children().size()));
  } else if (name == "DURA") {
    // DURA always means the root, whatever element is asked.
    value = ScriptValue::element(root_.handle());
  } else {
    return false;
  }
  return true;
}

bool GameScriptHost::SetVar(ElementHandle element, std::string_view name, const ScriptValue& value) {
  TLUElement* e = TLUElement::fromHandle(element);
  if (!e) return false;
  // Only names in the class's property table can be written; child Ids and built-in names are
  // read-only here.
  const PropertyDef* row = e->properties().find(name);
  if (!row) return false;
  PropertyValue property;
  // A conversion that throws ScriptError is reported as a failed write, and no property is
  // changed.
  try {
    switch (row->kind()) {
      case PropertyKind::Integer:
      case PropertyKind::Enumeration:
        // Texts are read as decimal integers, 0 when they are not one.
        property =
            value.isString() ? valueToInteger(PropertyValue(value.stringValue())) : value.toWideInteger();
        break;
      case PropertyKind::Float:
        property = value.toFloat();
        break;
      case PropertyKind::String:
        property = value.toText();
        break;
    }
  } catch (const ScriptError&) {
    return false;
  }
  // setProperty has the final say on whether the converted value is accepted.
  return e->setProperty(name, property);
}

std::string GameScriptHost::DescribeElement(ElementHandle element) const {
  const TLUElement* e = TLUElement::fromHandle(element);
  if (!e) return {};
  // The element's Id followed by its class name in angle brackets; an unknown handle gives an
  // empty string.
  return e->Id + " <" + std::string(e->className()) + ">";
}

int64_t GameScriptHost::KeyOf(ElementHandle element) const {
  const TLUElement* e = TLUElement::fromHandle(element);
  // Unknown handles give key 0.
  return e ? e->Key : 0;
}

void GameScriptHost::WriteErrorLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace lu
