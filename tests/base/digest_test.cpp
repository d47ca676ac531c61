/*
 * Checks SHA-1 against known digests, in lower-case hex and in dashed upper-case pairs.
 */
#include "base/digest.hpp"

#include <gtest/gtest.h>

using namespace vandrel::base;

TEST(Digest, Sha1MatchesTheStandardVectorsInBothForms) {
  EXPECT_EQ(hexLower(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(hexLower(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  std::string dashed = hexPairsUpperDashed(sha1("abc"));
  // Twenty bytes give 40 hex digits with 19 dashes between the pairs, 59 characters in all.
  EXPECT_EQ(dashed.size(), 59u);
  EXPECT_EQ(dashed.substr(0, 11), "A9-99-3E-36");
  EXPECT_EQ(dashed.substr(dashed.size() - 5), "D8-9D");
}
