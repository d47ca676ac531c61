#pragma once
// The fonts text is drawn with, in fallback order: the first font that has a character draws it.
// A font that cannot be loaded is logged and left out; with no font at all, text lays out empty.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace vandrel::engine::text {

inline constexpr std::string_view kSystemFontDir = "/usr/share/fonts/truetype/noto/";
// Persian first (it also has ASCII digits and punctuation), Latin letters from the second.
inline constexpr std::string_view kPersianFont = "NotoSansArabic-Regular.ttf";
inline constexpr std::string_view kLatinFont = "NotoSans-Regular.ttf";

// Vertical metrics in font units (y up, descender negative).
struct FontMetrics {
  int unitsPerEm = 1000;
  int ascender = 0;
  int descender = 0;
  int lineGap = 0;
};

class Font {
 public:
  // The font, or the reason it cannot be used.
  static Result<std::unique_ptr<Font>> load(FT_LibraryRec_* library, const std::string& path);
  // Only load() can make a key, so every Font is a loaded one.
  class Key {
    friend class Font;
    Key() = default;
  };
  explicit Font(Key) {}
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  const FontMetrics& metrics() const { return metrics_; }
  bool hasGlyphFor(char32_t codepoint) const;
  // Shaping works in font units (scale = units per em); callers scale to pixels.
  hb_font_t* shapingFont() const { return hbFont_; }
  FT_FaceRec_* face() const { return face_; }

 private:
  std::string path_;
  std::vector<unsigned char> bytes_;  // FreeType and HarfBuzz both read from this copy
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  FontMetrics metrics_;
};

class FontSet {
 public:
  // Loads the files in fallback order; missing or broken files are logged and skipped.
  static FontSet load(const std::vector<std::string>& paths);
  // Noto Sans Arabic, then Noto Sans, from dir.
  static FontSet loadDefault(std::string_view dir = kSystemFontDir);

  FontSet(FontSet&&) noexcept;
  FontSet& operator=(FontSet&&) noexcept;
  ~FontSet();

  bool empty() const { return fonts_.empty(); }
  std::size_t size() const { return fonts_.size(); }
  const Font& font(std::size_t index) const { return *fonts_[index]; }
  // The first font that has the character; 0 (its missing-glyph box) when none has it.
  std::size_t firstCovering(char32_t codepoint) const;

 private:
  FontSet() = default;

  struct LibraryCloser {
    void operator()(FT_LibraryRec_* library) const;
  };
  // Declared first so that it is destroyed last, after every face made from it.
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace vandrel::engine::text
