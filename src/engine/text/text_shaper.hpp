#pragma once
// Turns UTF-8 text into placed glyphs: bidi paragraphs (FriBidi), font fallback, shaping
// (HarfBuzz), wrapping and alignment. Layouts are cached, so a text that does not change is
// shaped once however often it is drawn.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/font_set.hpp"
#include "engine/text/text_layout.hpp"

namespace vandrel::engine::text {

class TextShaper {
 public:
  static constexpr std::size_t kDefaultCacheSize = 512;

  // The fonts must outlive the shaper.
  explicit TextShaper(const FontSet& fonts, std::size_t cacheSize = kDefaultCacheSize);

  // Never fails: bad sizes, bad UTF-8 or missing fonts give an empty or boxed layout and a log line.
  std::shared_ptr<const TextLayout> layout(std::string_view utf8, const TextStyle& style);

  // How many layouts were actually shaped (cache misses).
  std::uint64_t shapeCount() const { return shapeCount_; }
  std::size_t cachedLayouts() const { return entries_.size(); }
  void clearCache();

 private:
  struct Key {
    std::string text;
    TextStyle style;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    Key key;
    std::shared_ptr<const TextLayout> layout;
  };

  TextLayout shape(std::string_view utf8, const TextStyle& style) const;

  const FontSet& fonts_;
  std::size_t cacheSize_;
  std::uint64_t shapeCount_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace vandrel::engine::text
