/*
 * Turns an exception that escaped a component callback into one log line naming the callback, the
 * component's type and its object's path, then disables the component. It works on the exception
 * currently being handled, so reportFailure has to be called from inside a catch block.
 */
#include "engine/core/guard.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

#include "base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace vandrel::engine {

std::string objectPath(const Object& object) {
  std::vector<const std::string*> names;
  // Collected from the object up to its root, then joined in reverse, giving a path such as
  // root/child/object.
  for (const Object* o = &object; o; o = o->parent()) names.push_back(&o->name());
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

std::string readableTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

namespace {

std::string whatFailed() {
  try {
    // Rethrows the current exception to learn its type; with none active this would terminate the
    // program.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace

namespace detail {

void reportFailure(Component* owner, std::string_view callback) noexcept {
  try {
    std::string message(callback);
    if (owner) message += " of " + readableTypeName(typeid(*owner)) + " on " + objectPath(owner->object());
    message += " failed: " + whatFailed();
    if (owner && owner->enabled()) message += "; switched off";
    base::logError("engine", message);
    // Switching off may call onDisable, itself guarded; a component that is already off stays so.
    if (owner) owner->setEnabled(false);
  } catch (...) {
    // Nothing is left to tell: the log itself failed.
  }
}

}  // namespace detail
}  // namespace vandrel::engine
