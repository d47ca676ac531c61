#pragma once
// Callback lists of the widgets (click, value changed, end of edit). A listener may belong to a
// component: it is skipped and dropped once that component is gone, so a destroyed list row can
// never be called through a shared button.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/handle.hpp"

namespace vandrel::engine::ui {

using ListenerId = std::uint64_t;

template <typename... Args>
class Listeners {
 public:
  using Function = std::function<void(Args...)>;

  // A listener that stays until it is removed.
  ListenerId add(Function call) { return insert(Handle<Component>(), false, std::move(call)); }
  // A listener that also goes away with its owner.
  ListenerId add(Handle<Component> owner, Function call) { return insert(owner, true, std::move(call)); }
  ListenerId add(const Component& owner, Function call) {
    return add(Handle<Component>(&owner), std::move(call));
  }

  // False when no listener has that id (already removed, or its owner died).
  bool remove(ListenerId id) {
    prune();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void removeAll() { entries_.clear(); }

  // Live listeners only.
  std::size_t size() {
    prune();
    return entries_.size();
  }

  // Calls every live listener in the order they were added. Listeners added during the call wait
  // for the next one; listeners removed during it are not called. A listener that throws is
  // logged (its owner switched off) and the others still run.
  void invoke(Args... args) {
    prune();
    std::vector<ListenerId> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (ListenerId id : ids) {
      auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
      if (it == entries_.end() || (it->owned && it->owner.empty())) continue;
      Function call = it->call;  // the list may change while it runs
      // A throwing listener switches its owner off; one without an owner is only logged.
      guarded(it->owner.get(), "a listener", [&] { call(args...); });
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Handle<Component> owner;
    bool owned;
    Function call;
  };

  ListenerId insert(Handle<Component> owner, bool owned, Function call) {
    if (!call) return 0;
    if (owned && owner.empty()) return 0;  // its owner is already gone
    entries_.push_back(Entry{++lastId_, owner, owned, std::move(call)});
    return lastId_;
  }
  void prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.empty(); });
  }

  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace vandrel::engine::ui
