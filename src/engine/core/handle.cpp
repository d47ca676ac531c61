#include "engine/core/handle.hpp"

#include <vector>

namespace vandrel::engine {
namespace {

struct Slot {
  Trackable* target = nullptr;
  std::uint32_t generation = 1;
};

// All engine objects live on the main thread, so one table serves every world.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // index 0 stays empty
  std::vector<std::uint32_t> freeList;
  std::uint32_t live = 0;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}

}  // namespace

Trackable::Trackable() {
  auto& t = table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[slot_].target = this;
  generation_ = t.slots[slot_].generation;
  ++t.live;
}

Trackable::~Trackable() {
  auto& t = table();
  Slot& s = t.slots[slot_];
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;  // generation 0 belongs to empty handles
  t.freeList.push_back(slot_);
  --t.live;
}

namespace detail {

Trackable* resolveSlot(std::uint32_t index, std::uint32_t generation) {
  auto& t = table();
  if (index == 0 || index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.target : nullptr;
}

std::uint32_t liveSlotCount() {
  return table().live;
}

}  // namespace detail
}  // namespace vandrel::engine
