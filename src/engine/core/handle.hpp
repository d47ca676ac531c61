#pragma once
// Generation-checked handles. Any reference that may outlive its target is a Handle: once the
// target is destroyed the handle reads empty, and calls through it have no effect.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace vandrel::engine {

// Base of everything a handle can point at. Takes a slot on construction, frees it on destruction.
class Trackable {
 public:
  Trackable();
  ~Trackable();
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  std::uint32_t slotIndex() const { return slot_; }
  std::uint32_t slotGeneration() const { return generation_; }

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

namespace detail {

struct Slot {
  Trackable* target = nullptr;
  std::uint32_t generation = 1;
};

// All engine objects live on the main thread, so one table serves every world. It starts empty
// (constant-initialised, so it exists before any static object is built); the first slot taken
// is preceded by slot 0, which is never handed out.
struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
  std::uint32_t live = 0;
};
extern constinit SlotTable slotTable;

// Inline: every pass and every handle goes through it.
inline Trackable* resolveSlot(std::uint32_t index, std::uint32_t generation) {
  const auto& slots = slotTable.slots;
  if (index >= slots.size()) return nullptr;
  const Slot& s = slots[index];
  return s.generation == generation ? s.target : nullptr;
}
inline std::uint32_t liveSlotCount() {
  return slotTable.live;
}

}  // namespace detail

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(const T* target) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
    if (target) {
      const Trackable& t = *target;
      index_ = t.slotIndex();
      generation_ = t.slotGeneration();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : index_(other.rawIndex()), generation_(other.rawGeneration()) {}

  T* get() const {
    Trackable* t = detail::resolveSlot(index_, generation_);
    return t ? static_cast<T*>(t) : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() { index_ = generation_ = 0; }

  // Runs f on the target when it is alive; nothing otherwise.
  template <typename F>
  void with(F&& f) const {
    if (T* t = get()) f(*t);
  }

  bool operator==(const Handle& other) const = default;
  std::uint32_t rawIndex() const { return index_; }
  std::uint32_t rawGeneration() const { return generation_; }

 private:
  std::uint32_t index_ = 0;  // slot 0 is never handed out
  std::uint32_t generation_ = 0;
};

struct HandleHash {
  template <typename T>
  std::size_t operator()(const Handle<T>& h) const {
    return (std::size_t(h.rawIndex()) << 32) ^ h.rawGeneration();
  }
};

}  // namespace vandrel::engine
