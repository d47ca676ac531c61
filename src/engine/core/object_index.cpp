/*
 * Keeps two hash tables, by name and by tag, whose lists hold plain pointers, while each object
 * stores its position in both lists so that removal needs no search.
 */
#include "engine/core/object_index.hpp"

#include "engine/core/object.hpp"

namespace vandrel::engine {

const std::vector<Object*>& ObjectIndex::lookup(const Table& table, std::string_view key) {
  static const std::vector<Object*> none;
  auto it = table.find(key);
  return it == table.end() ? none : it->second;
}

void ObjectIndex::insert(Table& table, const std::string& key, Object& o, std::uint32_t& slot) {
  auto it = table.find(std::string_view(key));
  if (it == table.end()) it = table.emplace(key, std::vector<Object*>{}).first;
  slot = static_cast<std::uint32_t>(it->second.size());
  it->second.push_back(&o);
}

void ObjectIndex::erase(Table& table, const std::string& key, std::uint32_t slot, bool byName) {
  auto it = table.find(std::string_view(key));
  if (it == table.end() || slot >= it->second.size()) return;
  std::vector<Object*>& list = it->second;
  // The last one takes the freed place.
  Object* moved = list.back();
  // Removing slot 1 from [A, B, C] puts C there, sets C's stored slot to 1 and drops the tail,
  // leaving [A, C].
  list[slot] = moved;
  (byName ? moved->nameSlot_ : moved->tagSlot_) = slot;
  list.pop_back();
  // Keys with no objects left are dropped, so unused names do not pile up.
  if (list.empty()) table.erase(it);
}

void ObjectIndex::add(Object& o) {
  insert(byName_, o.name_, o, o.nameSlot_);
  insert(byTag_, o.tag_, o, o.tagSlot_);
}

void ObjectIndex::remove(Object& o) {
  erase(byName_, o.name_, o.nameSlot_, true);
  erase(byTag_, o.tag_, o.tagSlot_, false);
}

void ObjectIndex::rename(Object& o, const std::string& name) {
  // o.name_ must still hold the old name here, as it selects the list to erase from.
  erase(byName_, o.name_, o.nameSlot_, true);
  insert(byName_, name, o, o.nameSlot_);
}

void ObjectIndex::retag(Object& o, const std::string& tag) {
  erase(byTag_, o.tag_, o.tagSlot_, false);
  insert(byTag_, tag, o, o.tagSlot_);
}

}  // namespace vandrel::engine
