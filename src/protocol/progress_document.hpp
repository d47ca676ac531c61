#pragma once
// The progress document: the JSON object the game uploads as the player's progress and applies
// again when it downloads it. Its members, their order and their JSON types are a contract with
// the server, which stores the text verbatim and refuses a document the game could not apply.
// Several names are spelled as the document has always spelled them ("ChallegeEndTime",
// "TlegramClaim", "invate_friend_NewUser").

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vandrel::protocol {

enum class MemberType {
  FriendGifts,  // array of {"user_id": string, "balls": integer, "is_received": boolean}
  Integer,
  Number,  // a float, written with "." as the decimal separator
  Text,    // the empty string when the key is absent
  Picture  // {"instanceID": integer}: a reference the game never reads back
};

// How a download applies a member.
enum class Apply {
  Required16,      // a whole number within the signed 16-bit range, or the download stops
  Required32,      // a whole number within the signed 32-bit range, or the download stops
  RequiredNumber,  // a number (its text with "/" read as "."), or the download stops
  RequiredText,    // a string, or the download stops
  IfPresent32,     // applied only when the member exists; then it must be a valid 32-bit number
  Optional16,      // skipped when absent, null or not convertible
  Optional32,
  OptionalText,
  Never  // written by the upload, never applied
};

struct DocumentMember {
  std::string_view name;
  MemberType type;
  Apply apply;
};

// Every member in the order the document writes them.
std::span<const DocumentMember> documentMembers();

// The members a download applies, in the order it applies them: the required ones, then
// "GoldenShoes" when present, then the optional ones.
std::span<const DocumentMember> downloadOrder();

// Whether a download could apply the document: every required member present and convertible,
// "GoldenShoes" valid when present. Optional members never stop a download. The server refuses
// an upload that fails this, so no stored document can stop every later download.
Result<void> checkApplicable(const nlohmann::json& document);

// A member's value as a whole number of the width its rule names, read as the game reads it: a
// JSON integer, or a text holding one.
Result<long long> wholeNumber(const nlohmann::json& value, int bits);

}  // namespace vandrel::protocol
