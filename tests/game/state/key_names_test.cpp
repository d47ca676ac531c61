// Stored keys are named only through the key table: no source file outside it spells a stored key
// as a text, and none defines a key constant of its own. A key named by its text escapes the
// table, so --set, the start-up fuzzer and the durability classes do not know it, and a misspelling
// compiles.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/state/keys.hpp"

namespace fs = std::filesystem;
namespace keys = vandrel::game::keys;

namespace {

// The key table itself, and the avatar catalogue whose identifiers are the avatars' keys.
const std::set<std::string, std::less<>> kKeyTable = {
    "src/game/state/player_keys.hpp",
    "src/game/state/keys.hpp",
    "src/game/state/avatar_catalogue.cpp",
};

// Texts spelled like a stored key that name something else. The protocol layer (src/protocol)
// names the members of the server's progress document, which are spelled like the keys they carry.
const std::set<std::pair<std::string, std::string>> kNotKeys = {
    {"src/game/net/account_flows.cpp", "BestLevel"},        // the downloaded document's member
    {"src/game/net/progress_download.cpp", "BestLevel"},    // the document's members
    {"src/game/net/progress_download.cpp", "Balls"},        //
    {"src/game/net/progress_download.cpp", "GoldenShoes"},  //
    {"src/game/net/progress_download.cpp", "ChallengeCurrentScore"},
    {"src/game/net/competition_rows.cpp", "display_name"},     // a leaderboard row's member
    {"src/game/net/friend_record.cpp", "display_name"},        // a friend's member
    {"src/game/net/friends_requests.cpp", "display_name"},     // a friend's profile members
    {"src/game/net/friends_requests.cpp", "BestLevel"},        //
    {"src/game/net/friends_requests.cpp", "ZelvoMedal"},       //
    {"src/game/net/friends_requests.cpp", "BrantokMedal"},     //
    {"src/game/net/friends_requests.cpp", "TrickyKick"},       //
    {"src/game/net/friends_requests.cpp", "GoalerRageMedal"},  //
    {"src/game/net/friends_requests.cpp", "ChallengeCurrentScore"},
    {"src/game/net/net_handler.cpp", "display_name"},              // the profile answer's member
    {"src/game/net/requests.cpp", "display_name"},                 // the profile update's member
    {"src/game/net/tournament_client.cpp", "finish_timestamp"},    // the tournament answer's member
    {"src/game/state/time_zone_country_detector.cpp", "country"},  // a log line's area
    {"src/game/play/foot_ball_control.cpp", "Tutorial"},           // the tutorial triggers' tag
    {"src/scenes/play_scene_kit.cpp", "Tutorial"},                 //
    {"src/scenes/bonus_scene.cpp", "RatePanel"},                   // objects of a scene
    {"src/scenes/menus/cup/cup_builder.cpp", "PhoneNumber"},       //
    {"src/scenes/menus/profile/profile_builder.cpp", "invate_code"},
    {"src/scenes/menus/tournament/tournament_builder.cpp", "Ball"},
    {"src/scenes/menus/ball_chooser/ball_chooser_builder.cpp", "Ball"},
};

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Scanned {
  std::string code;                   // comments and literals blanked
  std::vector<std::string> literals;  // the string literals' contents
};

// Splits C++ source into its code and its string literals; comments go. Enough of the language for
// this check: escapes, character literals and raw strings.
Scanned scan(const std::string& s) {
  Scanned out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
    } else if (s.compare(i, 2, "/*") == 0) {
      std::size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 2;
      out.code += ' ';
    } else if (s.compare(i, 2, "R\"") == 0 &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
      std::size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      std::size_t end = s.find(close, open + 1);
      if (end == std::string::npos) break;
      out.literals.push_back(s.substr(open + 1, end - open - 1));
      out.code += "\"\"";
      i = end + close.size();
    } else if (s[i] == '"' ||
               (s[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]))))) {
      const char quote = s[i];
      std::string literal;
      for (++i; i < s.size() && s[i] != quote; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) literal += s[i++];
        literal += s[i];
      }
      ++i;
      if (quote == '"') out.literals.push_back(literal);
      out.code += "\"\"";
    } else {
      out.code += s[i++];
    }
  }
  return out;
}

std::set<std::string, std::less<>> storedKeyNames() {
  std::set<std::string, std::less<>> names;
  keys::forEachKey([&](const auto& key) { names.emplace(key.name); });
  return names;
}

std::vector<std::string> sourceFiles() {
  std::vector<std::string> files;
  const fs::path root = VANDREL_SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp" || ext == ".h"))
      files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  return files;
}

}  // namespace

TEST(KeyNames, TheScanFindsLiteralsButNotComments) {
  Scanned s = scan(
      "// \"Balls\" in a comment\n"
      "set(\"Season\"); /* \"Timer\" */ c = '\"'; n = 1'000; t = R\"x(Gift)x\"; e = \"a\\\"b\";\n");
  EXPECT_EQ(s.literals, (std::vector<std::string>{"Season", "Gift", "a\\\"b"}));
  EXPECT_EQ(s.code.find("Balls"), std::string::npos);
  EXPECT_EQ(s.code.find("Timer"), std::string::npos);
}

TEST(KeyNames, NoSourceOutsideTheKeyTableSpellsAStoredKey) {
  const auto names = storedKeyNames();
  std::set<std::pair<std::string, std::string>> used;
  std::vector<std::string> problems;
  for (const std::string& file : sourceFiles()) {
    if (kKeyTable.count(file) || file.rfind("src/protocol/", 0) == 0) continue;
    for (const std::string& literal : scan(fileText(fs::path(VANDREL_SOURCE_DIR) / file)).literals) {
      if (!names.count(literal)) continue;
      if (kNotKeys.count({file, literal}))
        used.insert({file, literal});
      else
        problems.push_back(file + ": \"" + literal + "\" (name the key through keys::)");
    }
  }
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
  }();
  // An entry of the list that matches nothing any more goes, so the list cannot hide a key later.
  for (const auto& entry : kNotKeys)
    EXPECT_TRUE(used.count(entry)) << entry.first << ": \"" << entry.second << "\" is no longer there";
}

TEST(KeyNames, NoSourceDefinesAKeyConstantOfItsOwn) {
  const std::regex definition(R"(\b(Tagged)?Key<[^;{}()]*>\s+\w+\s*(\{|=))");
  std::vector<std::string> problems;
  for (const std::string& file : sourceFiles()) {
    if (kKeyTable.count(file)) continue;
    const std::string code = scan(fileText(fs::path(VANDREL_SOURCE_DIR) / file)).code;
    if (std::regex_search(code, definition)) problems.push_back(file);
  }
  EXPECT_TRUE(problems.empty()) << "key constants outside the key table: "
                                << ::testing::PrintToString(problems);
}
