#pragma once
// The world's objects by name and by tag, so that lookups at the moment of use cost a few
// candidates instead of a walk over the scene. Holds every object in the world, active or not;
// callers filter. Each object remembers its place in both lists, so a change is O(1).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vandrel::engine {

class Object;

class ObjectIndex {
 public:
  void add(Object& o);
  void remove(Object& o);
  // Before the object's name or tag changes (while it is listed).
  void rename(Object& o, const std::string& name);
  void retag(Object& o, const std::string& tag);

  // Every listed object with that name or tag, in no particular order; empty when none.
  const std::vector<Object*>& named(std::string_view name) const { return lookup(byName_, name); }
  const std::vector<Object*>& tagged(std::string_view tag) const { return lookup(byTag_, tag); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Table = std::unordered_map<std::string, std::vector<Object*>, Hash, std::equal_to<>>;

  static const std::vector<Object*>& lookup(const Table& table, std::string_view key);
  static void insert(Table& table, const std::string& key, Object& o, std::uint32_t& slot);
  static void erase(Table& table, const std::string& key, std::uint32_t slot, bool byName);

  Table byName_;
  Table byTag_;
};

}  // namespace vandrel::engine
