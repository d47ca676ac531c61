#pragma once
// The components one frame pass calls (fixed update, update or late update): only those that
// can run now, kept in creation order as they are enabled, started, disabled and destroyed, so a
// pass never walks the disabled parts of a scene.
//
// A pass may change the list while it runs. A component that leaves it is not called; one that
// joins it behind the pass's position is called in this pass, one that joins it in front waits for
// the next, exactly as if the pass walked every component in creation order and checked each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandrel::engine {

class Component;

class PassList {
 public:
  void insert(Component& c, std::uint64_t order) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    if (it != entries_.end() && it->order == order) {  // its own place, left empty when it went
      it->component = &c;
      --holes_;
      return;
    }
    auto at = static_cast<std::size_t>(it - entries_.begin());
    entries_.insert(it, Entry{order, &c});
    if (running_ && at <= cursor_) ++cursor_;
  }

  void remove(std::uint64_t order) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    if (it == entries_.end() || it->order != order || !it->component) return;
    it->component = nullptr;  // a place in the list moves nothing, so a running pass keeps its position
    ++holes_;
    if (!running_ && holes_ * 2 > entries_.size()) compact();
  }

  // Calls f on each listed component made before `before` (the creation order at the pass's start).
  template <typename F>
  void run(std::uint64_t before, F&& f) {
    running_ = true;
    for (cursor_ = 0; cursor_ < entries_.size() && entries_[cursor_].order < before; ++cursor_)
      if (Component* c = entries_[cursor_].component) f(*c);
    running_ = false;
    if (holes_) compact();
  }

  std::size_t size() const { return entries_.size() - holes_; }

 private:
  struct Entry {
    std::uint64_t order;
    Component* component;
  };

  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    holes_ = 0;
  }

  std::vector<Entry> entries_;
  std::size_t cursor_ = 0;
  std::size_t holes_ = 0;
  bool running_ = false;
};

}  // namespace vandrel::engine
