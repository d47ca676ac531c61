/*
 * Checks how settings are loaded: a JSON file supplies the keys, environment variables may
 * override single ones, and the rules from settingRules decide which values are accepted. Most
 * tests build a complete file from the rules' placeholders, change one thing and parse it with a
 * made-up environment. A refused value must give an error that names its key, and a secret must
 * not show up in that error.
 */
#include "base/settings.hpp"

#include <gtest/gtest.h>

#include <map>

#include "base/settings_schema.hpp"

using namespace vandrel::base;

namespace {

// Builds a lookup that owns its map, so it may outlive the argument. Tests pass it in place of the
// process environment, which keeps variables set on the machine from changing the results. A
// missing name gives nullopt, which is not the same as an empty value.
EnvLookup env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
}

const std::filesystem::path kShipped = std::filesystem::path(VANDREL_SOURCE_DIR) / "assets" / "settings.json";

// Builds the text of a full settings file in which one key has `jsonValue` and the others have
// their placeholders. The value is parsed as JSON, so a text needs its own quotes. Passing "" as
// the key matches no rule and leaves the placeholders as they are; `jsonValue` is then not looked
// at.
std::string shippedWith(const std::string& key, const std::string& jsonValue) {
  nlohmann::json flat = nlohmann::json::object();
  for (const SettingRule& rule : settingRules()) {
    nlohmann::json* node = &flat;
    std::string k = rule.key;
    // Walks down one object per dot, and operator[] creates those not there yet.
    // "ads.first.zone.Medal" passes through ads, first and zone and leaves "Medal" in `k` as the
    // name of the value.
    for (std::size_t dot; (dot = k.find('.')) != std::string::npos; k = k.substr(dot + 1))
      node = &(*node)[k.substr(0, dot)];
    (*node)[k] = rule.key == key ? nlohmann::json::parse(jsonValue) : nlohmann::json::parse(rule.placeholder);
  }
  return flat.dump();
}

}  // namespace

TEST(Settings, TheShippedFileHasEveryKeyAndNoSecret) {
  // The empty environment matters: an override would hide what the file itself holds.
  auto loaded = Settings::load(kShipped, env({}));
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const Settings& s = loaded.value();
  EXPECT_EQ(s.text("server.base_url"), "embedded");
  EXPECT_EQ(s.text("ads.first.zone.StartBall").size(), 24u);
  for (const SettingRule& rule : settingRules())
    if (rule.type == SettingType::Secret) {
      EXPECT_EQ(s.text(rule.key), "") << rule.key << " must come from outside";
    }
  EXPECT_EQ(s.folder(), kShipped.parent_path());
}

TEST(Settings, ABadOrMissingValueNamesItsKey) {
  struct Case {
    const char* key;
    const char* value;  // JSON
  } cases[] = {
      {"server.base_url", R"("http://game.example.com/api/v1/")"},
      {"server.base_url", R"("https://a b/")"},
      {"integrity.offset", R"("7919")"},
      {"integrity.offset", "1.5"},
      {"startup.scene_load_timer", R"("soon")"},
      {"store.flavour", R"("Elsewhere")"},
      {"store.details_link", R"("no-scheme-here")"},
      {"ads.first.zone.Medal", R"("00000000000000000000000G")"},
      {"ads.second.app_id", R"("00000000-0000-0000-0000-00000000000")"},
      {"ads.fallback.game_id_ios", R"("12345")"},
      {"ads.agency", "[]"},
      {"app.version", R"("")"},
      {"revenue.api_key", "42"},
  };
  // The rows break the form of a value in different ways, such as a number written as a text, a
  // fraction for an integer, a space in an address or an array for a text. The assertion has to
  // come before error(), which may only be read on a failed result.
  for (const Case& c : cases) {
    auto parsed = Settings::parse(shippedWith(c.key, c.value), "test.json", env({}));
    ASSERT_FALSE(parsed.ok()) << c.key << " = " << c.value;
    EXPECT_NE(parsed.error().find(c.key), std::string::npos) << parsed.error();
  }
  // Starts from a complete, valid file, so the erased key is the only possible reason for the
  // refusal. A missing key is an error and is not filled in silently.
  auto missing = nlohmann::json::parse(shippedWith("", "0"));
  missing["support"].erase("chat_url");
  auto parsed = Settings::parse(missing.dump(), "test.json", env({}));
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("support.chat_url"), std::string::npos);

  auto typo = nlohmann::json::parse(shippedWith("", "0"));
  // The correct key is still present, so this fails only because unknown keys are refused. That is
  // how a misspelt key gets noticed.
  typo["server"]["base_ulr"] = "https://x/";
  parsed = Settings::parse(typo.dump(), "test.json", env({}));
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("server.base_ulr"), std::string::npos);

  // JSON that is cut off and a file that does not exist both come back as failed results, not as
  // exceptions.
  EXPECT_FALSE(Settings::parse("{\"server\": ", "test.json", env({})).ok());
  EXPECT_FALSE(Settings::load("/nonexistent/settings.json", env({})).ok());
}

TEST(Settings, EnvironmentOverridesOneKeyAndSecretsStayOutOfMessages) {
  EXPECT_EQ(Settings::environmentName("server.base_url"), "VANDREL_SETTING_SERVER_BASE_URL");
  // Variables hold plain text, not JSON: the address has no quotes and the list is split at its
  // comma.
  auto parsed = Settings::parse(shippedWith("", "0"), "test.json",
                                env({{"VANDREL_SETTING_INTEGRITY_OFFSET", "-12"},
                                     {"VANDREL_SETTING_REVENUE_API_KEY", "k-very-secret"},
                                     {"VANDREL_SETTING_STORE_SCHEMES", "alpha,beta"},
                                     {"VANDREL_SETTING_SERVER_BASE_URL", "http://127.0.0.1:9000/api/v1/"}}));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const Settings& s = parsed.value();
  EXPECT_EQ(s.integer("integrity.offset"), -12);
  EXPECT_EQ(s.text("revenue.api_key"), "k-very-secret");
  EXPECT_EQ(s.list("store.schemes"), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(s.text("server.base_url"), "http://127.0.0.1:9000/api/v1/");
  // One overridden key for each of the four variables given above.
  EXPECT_EQ(s.overriddenKeys().size(), 4u);

  auto bad =
      Settings::parse(shippedWith("", "0"), "test.json", env({{"VANDREL_SETTING_INTEGRITY_OFFSET", "12x"}}));
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("integrity.offset"), std::string::npos);
  // The message names the variable as well as the key, so the reader knows that the file is not
  // the place to correct.
  EXPECT_NE(bad.error().find("VANDREL_SETTING_INTEGRITY_OFFSET"), std::string::npos);

  // The array is the wrong type for a secret, which forces an error about it. That error may name
  // the key but must not quote the value.
  auto secret =
      Settings::parse(shippedWith("analytics.secret_key", "[\"hidden-value\"]"), "test.json", env({}));
  ASSERT_FALSE(secret.ok());
  EXPECT_EQ(secret.error().find("hidden-value"), std::string::npos);
}

TEST(Settings, PlaceholdersAreCompleteAndSetChecksTheForm) {
  Settings s = Settings::placeholders();
  for (const SettingRule& rule : settingRules()) {
    auto reparsed = Settings::parse(shippedWith(rule.key, rule.placeholder), "p.json", env({}));
    EXPECT_TRUE(reparsed.ok()) << rule.key;
  }
  EXPECT_EQ(s.integer("startup.first_balls"), 20);
  EXPECT_TRUE(s.set("device.reachability", "off").ok());
  EXPECT_EQ(s.text("device.reachability"), "off");
  // set applies the same rules as loading: a word that is not accepted is refused, and an unknown
  // key is not added.
  EXPECT_FALSE(s.set("device.reachability", "sometimes").ok());
  EXPECT_FALSE(s.set("no.such.key", "1").ok());
}

// Numbers have ranges; inf and nan are refused wherever they come from, exponents are read, and a
// refused value names its key.
TEST(Settings, NumbersOutsideTheirRangeOrNotFiniteAreRefused) {
  struct Case {
    const char* key;
    const char* fromEnvironment;  // nullptr: `json` goes into the file
    const char* json;
    std::optional<double> accepted;  // the value read back, or none when refused
  } cases[] = {
      {"startup.first_balls", "-5", nullptr, std::nullopt},
      {"startup.first_balls", "2147483648", nullptr, std::nullopt},
      {"startup.first_balls", nullptr, "2147483648", std::nullopt},
      {"startup.first_balls", nullptr, "-5", std::nullopt},
      {"startup.first_balls", "0", nullptr, std::nullopt},
      {"startup.first_balls", "1e3", nullptr, 1000},
      {"startup.first_balls", nullptr, "2e1", 20},
      {"startup.first_balls", "1.5e1", nullptr, 15},
      {"startup.first_balls", "1.25", nullptr, std::nullopt},
      {"startup.scene_load_timer", "1e308", nullptr, std::nullopt},
      {"startup.scene_load_timer", nullptr, "1e308", std::nullopt},
      {"startup.scene_load_timer", "inf", nullptr, std::nullopt},
      {"startup.scene_load_timer", "-inf", nullptr, std::nullopt},
      {"startup.scene_load_timer", "nan", nullptr, std::nullopt},
      {"startup.scene_load_timer", "1e999", nullptr, std::nullopt},
      {"startup.scene_load_timer", "-0.5", nullptr, std::nullopt},
      {"startup.scene_load_timer", "1e1", nullptr, 10},
      {"startup.scene_load_timer", "60", nullptr, 60},
      {"integrity.offset", "1e5", nullptr, 100000},
      {"integrity.offset", "-2147483648", nullptr, -2147483648.0},
      {"integrity.offset", "2147483648", nullptr, std::nullopt},
      {"device.sdk_version", nullptr, "1e5", std::nullopt},
  };
  // The rows sit on the edges of what is allowed. 2147483648 is one more than a 32-bit int holds,
  // while -2147483648 just fits. "1.5e1" is the whole number 15 and passes for an integer, but
  // "1.25" does not. "1e999" is too large for a double.
  for (const Case& c : cases) {
    std::string label = std::string(c.key) + " = " + (c.fromEnvironment ? c.fromEnvironment : c.json);
    std::map<std::string, std::string> vars;
    // A row tests one source at a time: with a variable set, the file keeps its placeholders;
    // without one, the row's JSON goes into the file.
    if (c.fromEnvironment) vars[Settings::environmentName(c.key)] = c.fromEnvironment;
    auto parsed = Settings::parse(shippedWith(c.fromEnvironment ? "" : c.key, c.json ? c.json : "0"),
                                  "test.json", env(vars));
    if (!c.accepted) {
      ASSERT_FALSE(parsed.ok()) << label;
      EXPECT_NE(parsed.error().find(c.key), std::string::npos) << parsed.error();
      // Besides the key, the message must say where the value came from.
      EXPECT_NE(parsed.error().find(" from "), std::string::npos) << parsed.error();
      continue;
    }
    ASSERT_TRUE(parsed.ok()) << label << ": " << parsed.error();
    const Settings& s = parsed.value();
    const SettingRule* rule = findSettingRule(c.key);
    // Integer keys are read with integer() and the others with number(). Comparing as double is
    // exact here, because a double holds every 32-bit integer.
    EXPECT_EQ(rule->type == SettingType::Integer ? double(s.integer(c.key)) : s.number(c.key), *c.accepted)
        << label;
  }
  Settings s = Settings::placeholders();
  EXPECT_FALSE(s.set("startup.first_balls", "-5").ok());
  EXPECT_FALSE(s.set("startup.scene_load_timer", "inf").ok());
  EXPECT_TRUE(s.set("startup.first_balls", "3e1").ok());
  EXPECT_EQ(s.integer("startup.first_balls"), 30);
}

// A file nested far deeper than settings need is refused with its name, without walking it by
// recursion (100,000 levels would overflow the stack).
TEST(Settings, AFileNestedTooDeepIsRefusedNamingIt) {
  // The brackets sit inside two objects, so 65 of them reach 67 levels, just over the limit of 64.
  // The second depth shows that the check itself does not recurse.
  for (int depth : {65, 100'000}) {
    std::string deep =
        std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    auto parsed = Settings::parse(R"({"server": {"base_url": )" + deep + "}}", "deep.json", env({}));
    ASSERT_FALSE(parsed.ok()) << depth;
    EXPECT_EQ(parsed.error(), "the settings file deep.json is nested deeper than 64 levels");
  }
  // Texts from the environment that are not UTF-8 are made valid where they enter.
  auto parsed =
      Settings::parse(shippedWith("", "0"), "test.json", env({{"VANDREL_SETTING_APP_VERSION", "1.\xff"}}));
  // The byte FF cannot occur in UTF-8. It does not make the load fail but is replaced by U+FFFD,
  // whose UTF-8 form is EF BF BD.
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.value().text("app.version"), "1.\xEF\xBF\xBD");
}
