/*
 * Loads font files into memory, opens each with both FreeType and HarfBuzz, and picks the font for
 * a code point by list order. Both libraries read the bytes held by the Font without copying them,
 * so the buffer must stay unchanged while the handles live. A font that fails to load is logged
 * and left out, so a set may end up empty. Faces have to be released before the FreeType library
 * that made them.
 */
#include "engine/text/font_set.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <fstream>
#include <iterator>

#include "base/log.hpp"

namespace vandrel::engine::text {

Result<std::unique_ptr<Font>> Font::load(FT_LibraryRec_* library, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open " + path);
  auto font = std::make_unique<Font>(Key{});
  font->path_ = path;
  font->bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (font->bytes_.empty()) return fail(path + " is empty");
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, font->bytes_.data(), static_cast<FT_Long>(font->bytes_.size()), 0, &face) !=
      0)
    return fail(path + " is not a font FreeType can read");
  // Stored before the next check, so the destructor releases the face if that check fails.
  font->face_ = face;
  if (!FT_IS_SCALABLE(face)) return fail(path + " is not a scalable font");

  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(font->bytes_.data()),
                     static_cast<unsigned>(font->bytes_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, 0);
  // The HarfBuzz face holds its own reference to the blob, as the font does to the face, so
  // dropping the local references frees nothing yet.
  hb_blob_destroy(blob);
  font->hbFont_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  const int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(font->hbFont_)));
  // A scale equal to the units per em makes HarfBuzz report extents in font units, independent of
  // any pixel size.
  hb_font_set_scale(font->hbFont_, upem, upem);

  hb_font_extents_t extents{};
  hb_font_get_h_extents(font->hbFont_, &extents);
  font->metrics_ = {upem, extents.ascender, extents.descender, extents.line_gap};
  return font;
}

Font::~Font() {
  if (hbFont_) hb_font_destroy(hbFont_);
  if (face_) FT_Done_Face(face_);
}

bool Font::hasGlyphFor(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hbFont_, codepoint, &glyph) && glyph != 0;
}

void FontSet::LibraryCloser::operator()(FT_LibraryRec_* library) const {
  FT_Done_FreeType(library);
}

FontSet FontSet::load(const std::vector<std::string>& paths) {
  FontSet set;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    base::logError("text", "FreeType did not start; text will not be drawn");
    return set;
  }
  set.library_.reset(library);
  for (const std::string& path : paths) {
    auto font = Font::load(library, path);
    if (font.ok())
      set.fonts_.push_back(std::move(font).value());
    else
      base::logError("text", "font left out: " + font.error());
  }
  if (set.fonts_.empty()) base::logError("text", "no font could be loaded; text will not be drawn");
  return set;
}

FontSet FontSet::loadDefault(std::string_view dir) {
  std::string base(dir);
  if (!base.empty() && base.back() != '/') base += '/';
  // Order is priority: the first font wins for code points that both cover.
  return load({base + std::string(kPersianFont), base + std::string(kLatinFont)});
}

FontSet::FontSet(FontSet&&) noexcept = default;
FontSet& FontSet::operator=(FontSet&& other) noexcept {
  fonts_.clear();  // faces go before the library that made them
  fonts_ = std::move(other.fonts_);
  library_ = std::move(other.library_);
  return *this;
}
FontSet::~FontSet() {
  fonts_.clear();
}

std::size_t FontSet::firstCovering(char32_t codepoint) const {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->hasGlyphFor(codepoint)) return i;
  // Index 0 also stands for no coverage and for an empty set, so check that the set has fonts
  // before indexing with it.
  return 0;
}

}  // namespace vandrel::engine::text
