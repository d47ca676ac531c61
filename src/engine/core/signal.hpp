#pragma once
// A signal: the emitter owns it and calls it; each listener owns the Connection that connect()
// returns. A slot runs until its connection is disconnected or destroyed, so a listener that keeps
// its connections as members is never called once it is gone. Either side may die first: a
// connection that outlives its signal does nothing.
//
// Slots run in the order they were connected. A slot connected during a call waits for the next
// call; a slot disconnected during a call is not run. A slot that throws is logged and the others
// still run, so no failure of a listener reaches the emitter.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/log.hpp"

namespace vandrel::engine {

namespace detail {
class SlotListBase {
 public:
  virtual ~SlotListBase() = default;
  virtual void remove(std::uint64_t id) = 0;
  virtual bool contains(std::uint64_t id) const = 0;
};
}  // namespace detail

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      list_ = std::move(other.list_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto list = list_.lock()) list->remove(id_);
    list_.reset();
    id_ = 0;
  }
  // False once disconnected, or once the signal is gone.
  bool connected() const {
    auto list = list_.lock();
    return list && list->contains(id_);
  }

 private:
  template <typename...>
  friend class Signal;
  Connection(std::weak_ptr<detail::SlotListBase> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}

  std::weak_ptr<detail::SlotListBase> list_;
  std::uint64_t id_ = 0;
};

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // A call under way when the emitter dies runs no further slot.
  ~Signal() { slots_->entries.clear(); }

  // Keep the returned connection for as long as the slot may run. An empty slot connects nothing.
  [[nodiscard]] Connection connect(Slot slot) {
    if (!slot) return {};
    std::uint64_t id = ++slots_->lastId;
    slots_->entries.push_back({id, std::make_shared<Slot>(std::move(slot))});
    return Connection(slots_, id);
  }

  // Calls every connected slot. Reference arguments reach the slots as they are, so a slot may
  // answer through one (a request that listeners fill in).
  void operator()(Args... args) const {
    std::shared_ptr<List> list = slots_;  // a slot may destroy the emitter
    std::vector<std::uint64_t> ids;
    ids.reserve(list->entries.size());
    for (const auto& e : list->entries) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
      std::shared_ptr<Slot> slot = list->find(id);
      if (!slot) continue;
      try {
        (*slot)(args...);
      } catch (const std::exception& error) {
        base::logError("engine", std::string("a signal's slot failed: ") + error.what());
      } catch (...) {
        base::logError("engine", "a signal's slot failed with an unknown error");
      }
    }
  }

  std::size_t slotCount() const { return slots_->entries.size(); }

 private:
  struct List final : detail::SlotListBase {
    struct Entry {
      std::uint64_t id;
      std::shared_ptr<Slot> slot;  // shared, so a slot that disconnects itself finishes its run
    };
    std::vector<Entry> entries;
    std::uint64_t lastId = 0;

    std::shared_ptr<Slot> find(std::uint64_t id) const {
      auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
      return it == entries.end() ? nullptr : it->slot;
    }
    void remove(std::uint64_t id) override {
      std::erase_if(entries, [&](const Entry& e) { return e.id == id; });
    }
    bool contains(std::uint64_t id) const override { return find(id) != nullptr; }
  };

  std::shared_ptr<List> slots_ = std::make_shared<List>();
};

}  // namespace vandrel::engine
