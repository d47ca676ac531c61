#include "base/settings_schema.hpp"

#include <array>
#include <cstdio>
#include <vector>

namespace vandrel::base {
namespace {

constexpr std::array<std::string_view, 13> kFirstZones{
    "StartBall", "Bonus",   "TourStart", "TourReward", "Avatar",      "ChallengeChange", "MrShout",
    "Profess",   "ballnew", "Medal",     "Chest",      "HourlyWheel", "firstTry"};
constexpr std::array<std::string_view, 12> kSecondPlacements{
    "StartBall", "Bonus",   "TourStart", "TourReward", "Avatar",      "ChallengeChange",
    "MrShout",   "ballnew", "Medal",     "Chest",      "HourlyWheel", "firstTry"};
constexpr std::array<std::string_view, 8> kFallbackPlacements{
    "StartBall", "Bonus", "TourStart", "TourReward", "Avatar", "ChallengeChange", "MrShout", "Profess"};

std::string quoted(std::string_view s) {
  std::string out(1, '"');
  out.append(s).push_back('"');
  return out;
}

std::vector<SettingRule> buildRules() {
  using T = SettingType;
  std::vector<SettingRule> s = {
      // "embedded": the game server runs inside the game, on this machine only.
      {"server.base_url", T::Url, quoted("embedded"), "embedded"},
      {"metadata.base_url", T::Url, quoted("https://localhost:8443/"), ""},
      {"store.flavour", T::Choice, quoted("Bazaar"), "Bazaar|Myket|IranApps|Google|Bazik"},
      {"store.details_link", T::Link, quoted("bazaar://details?id=com.vandrel.football"), ""},
      {"store.rate_link", T::Link, quoted("bazaar://details?id=com.vandrel.football"), ""},
      {"store.package", T::Text, quoted("store.app.package"), ""},
      {"store.web_page", T::Url, quoted("https://store.example.com/app/com.vandrel.football"), ""},
      {"store.schemes", T::TextList, R"(["bazaar", "myket", "iranapps", "market"])", ""},
      {"social.page_url", T::Url, quoted("https://social.example.com/vandrel"), ""},
      {"social.channel_url", T::Url, quoted("https://messenger.example.com/vandrel"), ""},
      {"support.chat_url", T::Url, quoted("https://support.example.com/vandrel"), ""},
      {"share.install_link", T::Url, quoted("https://vandrel.example.com/install"), ""},
      {"signin.web_client_id", T::Text, quoted("000000000000-local.signin.vandrel"), ""},
      // The local sign-in of headless runs: the address it answers with, and how it ends
      // ("prompt": the dialog asks, as in the window).
      {"signin.local.email", T::Text, quoted("player@example.com"), ""},
      {"signin.local.outcome", T::Choice, quoted("complete"), "complete|cancel|fault|prompt"},
      {"analytics.game_key", T::Text, quoted("local-game-key"), ""},
      {"analytics.secret_key", T::Secret, quoted(""), ""},
      {"analytics.remote_config", T::Text, quoted("remote_config.json"), ""},
      {"revenue.api_key", T::Secret, quoted(""), ""},
      {"ads.agency", T::TextList, R"(["first", "second"])", ""},
      {"ads.first.name", T::Text, quoted("first"), ""},
      {"ads.first.native_zone", T::HexId24, quoted("00000000000000000000ff00"), ""},
      {"ads.second.app_id", T::Uuid, quoted("00000000-0000-0000-0000-000000000000"), ""},
      // The local ad networks of this machine: whether a request fills, how a shown video ends
      // ("silent": the network never answers), the fill delay and the length of the clip.
      {"ads.local.fill", T::Choice, quoted("yes"), "yes|no"},
      {"ads.local.native_fill", T::Choice, quoted("yes"), "yes|no"},
      {"ads.local.outcome", T::Choice, quoted("complete"), "complete|skip|fail|silent"},
      {"ads.local.fill_seconds", T::Number, "1.5", "", 0, 600},
      {"ads.local.play_seconds", T::Number, "15", "", 0.1, 600},
      // A video request with no answer by then ends as a failure.
      {"ads.request_timeout_seconds", T::Number, "30", "", 1, 3600},
      {"ads.fallback.game_id_android", T::Digits7, quoted("0000001"), ""},
      {"ads.fallback.game_id_ios", T::Digits7, quoted("0000002"), ""},
      {"house_ad.store_link", T::Link, quoted("bazaar://details?id=com.vandrel.other"), ""},
      {"house_ad.link_url", T::Url, quoted("https://vandrel.example.com/other-game"), ""},
      // Any 32-bit offset: the tags add it with wrap-around.
      {"integrity.offset", T::Integer, "7919", ""},
      // Balls of a fresh install and of a reward; the seconds the start-up screen waits.
      {"startup.first_balls", T::Integer, "20", "", 1, 10'000},
      {"startup.reward_balls", T::Integer, "3", "", 0, 10'000},
      {"startup.scene_load_timer", T::Number, "1.5", "", 0, 60},
      // Seconds; no request waits longer (libcurl's own defaults are 300 s and none).
      {"net.connect_timeout", T::Number, "10", "", 0.1, 600},
      {"net.total_timeout", T::Number, "30", "", 0.1, 3600},
      // Seconds of the headless runner's clock from a request to its answer.
      {"net.simulated_latency", T::Number, "0.1", "", 0, 60},
      {"net.log_bodies", T::Flag, "false", ""},
      // The longest answer body the game reads (bytes); a longer one takes its failure branch.
      {"net.max_answer_bytes", T::Integer, "1048576", "", 1024, 64 * 1024 * 1024},
      // A downloaded picture (the banners) has its own cap, checked while it arrives.
      {"net.picture_max_bytes", T::Integer, "4194304", "", 1024, 64 * 1024 * 1024},
      {"app.version", T::Text, quoted("1.0"), ""},
      {"device.sdk_version", T::Integer, "33", "", 1, 1'000},
      {"device.reachability", T::Choice, quoted("auto"), "auto|on|off"},
      {"device.permission.notifications", T::Choice, quoted("allow"), "allow|deny|deny_forever"},
      {"device.permission.microphone", T::Choice, quoted("allow"), "allow|deny|deny_forever"},
  };
  char id[40];
  int n = 1;
  for (std::string_view kind : kFirstZones) {
    std::snprintf(id, sizeof id, "%024x", n++);
    s.push_back({"ads.first.zone." + std::string(kind), T::HexId24, quoted(id), ""});
  }
  n = 1;
  for (std::string_view kind : kSecondPlacements) {
    std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012x", n++);
    s.push_back({"ads.second.placement." + std::string(kind), T::Uuid, quoted(id), ""});
  }
  for (std::string_view kind : kFallbackPlacements)
    s.push_back({"ads.fallback.placement." + std::string(kind), T::Text,
                 quoted("rewarded_" + std::string(kind)), ""});
  return s;
}

}  // namespace

std::span<const SettingRule> settingRules() {
  static const std::vector<SettingRule> rules = buildRules();
  return rules;
}

const SettingRule* findSettingRule(std::string_view key) {
  for (const SettingRule& s : settingRules())
    if (s.key == key) return &s;
  return nullptr;
}

std::span<const std::string_view> firstNetworkZoneKinds() {
  return kFirstZones;
}
std::span<const std::string_view> secondNetworkPlacementKinds() {
  return kSecondPlacements;
}
std::span<const std::string_view> fallbackNetworkPlacementKinds() {
  return kFallbackPlacements;
}

}  // namespace vandrel::base
