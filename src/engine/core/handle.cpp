/*
 * Hands out slots in the shared table and takes them back. Freed slots are reused first, last
 * freed first.
 */
#include "engine/core/handle.hpp"

namespace vandrel::engine {

namespace detail {
constinit SlotTable slotTable;
}  // namespace detail

Trackable::Trackable() {
  auto& t = detail::slotTable;
  if (t.slots.empty()) t.slots.push_back(detail::Slot{});  // slot 0: empty handles, never matched
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(detail::Slot{});
  }
  t.slots[slot_].target = this;
  generation_ = t.slots[slot_].generation;
  ++t.live;
}

Trackable::~Trackable() {
  auto& t = detail::slotTable;
  detail::Slot& s = t.slots[slot_];
  s.target = nullptr;
  // Moving to the next generation before the slot is reused makes old handles miss: one holding
  // generation 1 no longer matches once the slot is at 2.
  if (++s.generation == 0) s.generation = 1;  // generation 0 belongs to empty handles
  t.freeList.push_back(slot_);
  --t.live;
}

}  // namespace vandrel::engine
