// Text from outside the game (stored values, settings, level files) is made valid UTF-8 where it
// enters, with the one UTF-8 module: each byte that starts no well-formed sequence becomes U+FFFD.

#include <gtest/gtest.h>

#include "base/utf8.hpp"

using namespace vandrel::base;

TEST(OutsideText, MalformedBytesBecomeReplacementCharactersAndGoodTextStays) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"ball ⚽ علی", "ball ⚽ علی"},
      {"\xff\xfe", r + r},
      {"a\x80z", "a" + r + "z"},
      {"\xC0\xAF", r + r},                  // overlong '/'
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xE2\x82", r + r},                  // cut short
      {"\xE2\x82\xAC\xE2", "\xE2\x82\xAC" + r},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validUtf8(c.in), c.out);
    EXPECT_EQ(isValidUtf8(c.in), c.in == c.out);
    EXPECT_TRUE(isValidUtf8(validUtf8(c.in)));
    EXPECT_EQ(decodeUtf8Lenient(c.in).codepoints.size(), decodeUtf8Lenient(c.out).codepoints.size())
        << "the same replacements as the shaper reads";
  }
}
