#pragma once
// The one guard around every call from the engine into game code (frame passes, subsystem hooks,
// delayed calls and routines, contacts, UI gestures and listeners): no failure crosses a
// component. A throw is logged with the callback and the path of the component's object
// ("Root/Child/Obj"), the component is switched off (disabled), and the frame goes on.

#include <string>
#include <string_view>
#include <typeinfo>

namespace vandrel::engine {

class Component;
class Object;

// "Root/Child/Obj": the names from the scene root down to the object.
std::string objectPath(const Object& object);
// A type's name as written in the code.
std::string readableTypeName(const std::type_info& type);

namespace detail {
// From inside a catch block: logs the exception in flight and switches the component off (when
// there is one; a subsystem hook or an unowned listener is only logged).
void reportFailure(Component* owner, std::string_view callback) noexcept;
}  // namespace detail

// Runs f(); false when it threw (and was reported).
template <typename F>
bool guarded(Component* owner, std::string_view callback, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (...) {
    detail::reportFailure(owner, callback);
    return false;
  }
}

}  // namespace vandrel::engine
