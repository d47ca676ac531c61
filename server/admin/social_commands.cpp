/*
 * Turns one operator command line into a checked write to, or listing of, the social part of the
 * store. Control enters at runSocialAdmin, which sends commands with positional arguments to one
 * routine and the option-style ones through parse and a table of handlers. Handlers check their
 * whole input before they write, so a usage error leaves the store as it was. Exit codes keep the
 * cases apart: 2 for bad arguments, 1 for a refusal or storage error, 0 when done. The seed at the
 * end writes to the same store without passing through these checks, so its values must already be
 * in stored form.
 */
#include "server/admin/social_commands.hpp"

#include <algorithm>
#include <ctime>
#include <limits>
#include <map>
#include <optional>

#include "base/numbers.hpp"
#include "server/media/media_files.hpp"

namespace vandrel::server {
namespace {

// Printed to the error stream after the specific problem. The help branch of runSocialAdmin holds
// its own copy of the syntax, so a changed option has to be edited in both places.
constexpr const char* kUsage =
    "social commands:\n"
    "  news-post --title T --body B [--link https://...] [--at TIME]\n"
    "  challenge-set --start TIME --finish TIME --max-score N --points EASY,MEDIUM,HARD\n"
    "                --gold BALLS,TRICKS --silver BALLS,TRICKS --bronze BALLS,TRICKS [--order N]\n"
    "  gift-create --code CODE --balls N --tricks N [--from TIME] [--until TIME] [--max N]\n"
    "  link-gift-set --balls N --tricks N\n"
    "  news-list | news-hide ID | news-show ID | gift-list | gift-expire CODE\n"
    "  banner-set --game-key K [--layer 3] --on|--off --image URL --image3d URL|false --link URL\n"
    "             (a picture URL may be a hosted /media/NAME.png)\n"
    "TIME: Unix seconds, \"now\", or now+N / now-N with a unit s, m, h or d (now+7d).\n";

// Upper bound for points, balls and tricks given on the command line: the largest signed 16-bit
// number.
constexpr std::int64_t kMax16 = 32767;

// What parse found. An empty problem means the whole line was read; otherwise values and flags
// hold only what came before the fault and must not be used. An option given twice keeps its last
// value.
struct Options {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> flags;
  std::string problem;
};

// Starts at 1 because args[0] is the command itself. Names are not checked against a list here:
// each handler looks up the ones it knows.
Options parse(const std::vector<std::string>& args, const std::vector<std::string>& flagNames) {
  Options o;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto& a = args[i];
    if (a.rfind("--", 0) != 0) {
      o.problem = "unexpected " + a;
      break;
    }
    std::string name = a.substr(2);
    // Flags are told apart by flagNames alone. A name missing from that list takes the next word
    // as its value.
    if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end()) {
      o.flags.push_back(name);
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, so a text beginning with dashes can be a
      // value. The increment keeps the loop from reading that word again as an option.
      o.values[name] = args[++i];
    } else {
      o.problem = a + " needs a value";
      break;
    }
  }
  return o;
}

// Reads a time relative to the caller's `now`, or absolute Unix seconds, and gives nothing for a
// negative number. For "now+7d" the unit is d, the scale 86400 and the digits "7", so the result
// is now + 604800.
std::optional<std::int64_t> timeOf(const std::string& text, std::int64_t now) {
  if (text == "now") return now;
  if (text.rfind("now", 0) == 0 && text.size() > 4 && (text[3] == '+' || text[3] == '-')) {
    char unit = text.back();
    // Scale 0 stands for "no unit": the last character then belongs to the number, and the offset
    // counts in seconds, so "now-90" is 90 seconds ago.
    std::int64_t scale = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : unit == 'd' ? 86400 : 0;
    auto n = base::parseInteger(scale ? text.substr(4, text.size() - 5) : text.substr(4));
    if (!n || *n < 0) return std::nullopt;
    std::int64_t offset = *n * (scale ? scale : 1);
    return text[3] == '+' ? now + offset : now - offset;
  }
  auto n = base::parseInteger(text);
  if (!n || *n < 0) return std::nullopt;
  return *n;
}

// Both ends are allowed values. Text that is not an integer and a number out of range give the
// same empty result, so callers word one message for both.
std::optional<std::int64_t> bounded(const std::string& text, std::int64_t low, std::int64_t high) {
  auto n = base::parseInteger(text);
  if (!n || *n < low || *n > high) return std::nullopt;
  return *n;
}

// "a,b[,c]" of integers within 0..32767.
std::optional<std::vector<std::int64_t>> list16(const std::string& text, std::size_t count) {
  // Splits at commas and insists on exactly `count` numbers: with count 3, "100,200,400" passes
  // and "100,200" gives nothing.
  std::vector<std::int64_t> out;
  std::size_t start = 0;
  // The comparison includes the end of the text so that an empty piece after a trailing comma is
  // still examined rather than silently dropped.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    auto piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    auto n = bounded(piece, 0, kMax16);
    if (!n) return std::nullopt;
    out.push_back(*n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

// The client opens links unchecked: only https addresses (or nothing).
bool acceptableLink(const std::string& link) {
  if (link.empty()) return true;
  if (link.rfind("https://", 0) != 0 || link.size() <= 8 || link.size() > 2000) return false;
  // Read as unsigned so that the bytes of non-ASCII UTF-8 text, negative where char is signed, are
  // not mistaken for control characters. Spaces, control characters and DEL refuse the link.
  for (unsigned char c : link)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

// Drops spaces and tabs and raises ASCII letters, so "welcome 10" becomes "WELCOME10"; other bytes
// pass unchanged. Creating and expiring both go through it, so an operator may type either
// spelling. The result can be empty, which createGift checks for.
std::string normalisedCode(const std::string& code) {
  std::string out;
  for (char c : code) {
    if (c == ' ' || c == '\t') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::int64_t wallClock() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// Returns the bad-arguments exit code, so a handler can report and leave in one statement.
int usage(std::ostream& err, const std::string& problem) {
  err << problem << "\n" << kUsage;
  return 2;
}

// The title must have text, while the body only has to be given and may be empty. Without --at the
// item is published at the current time.
int postNews(SocialRepository& social, const Options& o, std::ostream& out, std::ostream& err) {
  auto title = o.values.find("title"), body = o.values.find("body");
  if (title == o.values.end() || body == o.values.end() || title->second.empty())
    return usage(err, "news-post needs --title and --body");
  // The id is passed as 0; the number shown to the operator is the one the store returns.
  NewsItem item{0, title->second, body->second, "", wallClock()};
  if (auto link = o.values.find("link"); link != o.values.end()) item.link = link->second;
  if (!acceptableLink(item.link)) return usage(err, "--link must be an https:// address");
  if (auto at = o.values.find("at"); at != o.values.end()) {
    auto t = timeOf(at->second, wallClock());
    if (!t) return usage(err, "--at is not a time");
    item.publishedAt = *t;
  }
  out << "news " << social.postNews(item) << " posted\n";
  return 0;
}

int setChallenge(SocialRepository& social, const Options& o, std::ostream& out, std::ostream& err) {
  // Gives a pointer into o.values, or null when the option is absent. The pointers stay valid
  // because the options are not changed while the handler runs.
  auto need = [&](const char* name) -> const std::string* {
    auto it = o.values.find(name);
    return it == o.values.end() ? nullptr : &it->second;
  };
  const std::string *start = need("start"), *finish = need("finish"), *maxScore = need("max-score"),
                    *points = need("points"), *gold = need("gold"), *silver = need("silver"),
                    *bronze = need("bronze");
  if (!start || !finish || !maxScore || !points || !gold || !silver || !bronze)
    return usage(err, "challenge-set needs --start --finish --max-score --points --gold --silver --bronze");
  // Both times are read against one clock value, so "--start now --finish now+7d" spans exactly
  // 604800 seconds even if a second passes in between.
  auto now = wallClock();
  auto s = timeOf(*start, now), f = timeOf(*finish, now);
  auto m = bounded(*maxScore, 1, 2'000'000'000);
  auto p = list16(*points, 3), g = list16(*gold, 2), si = list16(*silver, 2), b = list16(*bronze, 2);
  // An unreadable time and an empty or reversed period share this message; a finish equal to the
  // start is refused too.
  if (!s || !f || *f <= *s) return usage(err, "the period needs a start before its finish");
  if (!m) return usage(err, "--max-score must be 1 or more (the device divides by it)");
  if (!p || !g || !si || !b) return usage(err, "points and rewards are whole numbers 0..32767");
  ChallengePeriod period;
  period.startAt = *s;
  period.finishAt = *f;
  period.maxScore = *m;
  // The position in the list decides the meaning: easy, medium, hard for points, and balls before
  // tricks for each medal. "--gold 100,10" pays 100 balls and 10 tricks.
  period.pointsEasy = (*p)[0];
  period.pointsMedium = (*p)[1];
  period.pointsHard = (*p)[2];
  period.goldBalls = (*g)[0];
  period.goldTricks = (*g)[1];
  period.silverBalls = (*si)[0];
  period.silverTricks = (*si)[1];
  period.bronzeBalls = (*b)[0];
  period.bronzeTricks = (*b)[1];
  // Left out, the order keeps the default of ChallengePeriod, and the number reported below is
  // taken from the stored period instead of this one.
  if (const auto* order = need("order")) {
    auto n = bounded(*order, 1, 2'147'483'647);
    if (!n) return usage(err, "--order is a positive 32-bit number");
    period.order = *n;
  }
  // The store answers with either the reason for a refusal or the period as stored. A refusal
  // exits with 1, since the arguments themselves were well formed.
  auto stored = social.addChallenge(period);
  if (auto* refusal = std::get_if<std::string>(&stored)) {
    err << "challenge period refused: " << *refusal << "\n";
    return 1;
  }
  const auto& added = std::get<ChallengePeriod>(stored);
  out << "challenge period " << added.id << " (order " << added.order << ") from " << added.startAt << " to "
      << added.finishAt << "\n";
  return 0;
}

int createGift(SocialRepository& social, const Options& o, std::ostream& out, std::ostream& err) {
  auto code = o.values.find("code"), balls = o.values.find("balls"), tricks = o.values.find("tricks");
  if (code == o.values.end() || balls == o.values.end() || tricks == o.values.end())
    return usage(err, "gift-create needs --code --balls --tricks");
  GiftCode gift;
  gift.code = normalisedCode(code->second);
  // Measured after normalising, so spaces typed inside a code do not count towards the 32, and a
  // code made only of spaces is refused as empty.
  if (gift.code.empty() || gift.code.size() > 32) return usage(err, "a code is 1 to 32 characters");
  auto b = bounded(balls->second, 0, kMax16), t = bounded(tricks->second, 0, kMax16);
  if (!b || !t) return usage(err, "balls and tricks are whole numbers 0..32767");
  gift.balls = *b;
  gift.tricks = *t;
  auto now = wallClock();
  // An omitted --from or --until leaves that end of the validity open, while one that cannot be
  // read stops the command instead of becoming an open end.
  if (auto from = o.values.find("from"); from != o.values.end()) {
    gift.validFrom = timeOf(from->second, now);
    if (!gift.validFrom) return usage(err, "--from is not a time");
  }
  if (auto until = o.values.find("until"); until != o.values.end()) {
    gift.validUntil = timeOf(until->second, now);
    if (!gift.validUntil) return usage(err, "--until is not a time");
  }
  // Compared only when both ends are given; equal times are refused because the code would have no
  // period.
  if (gift.validFrom && gift.validUntil && *gift.validUntil <= *gift.validFrom)
    return usage(err, "--until must come after --from");
  // Without --max no limit is set, and gift-list then shows "any" in place of the number.
  if (auto max = o.values.find("max"); max != o.values.end()) {
    gift.maxRedemptions = bounded(max->second, 1, 1'000'000'000);
    if (!gift.maxRedemptions) return usage(err, "--max is a positive number");
  }
  if (!social.createGiftCode(gift, now)) {
    err << "gift code " << gift.code << " exists already\n";
    return 1;
  }
  out << "gift code " << gift.code << " created\n";
  return 0;
}

// Both amounts have to be given, even when one is 0, so neither is changed by omission.
int setLinkGift(SocialRepository& social, const Options& o, std::ostream& out, std::ostream& err) {
  auto balls = o.values.find("balls"), tricks = o.values.find("tricks");
  if (balls == o.values.end() || tricks == o.values.end())
    return usage(err, "link-gift-set needs --balls --tricks");
  auto b = bounded(balls->second, 0, kMax16), t = bounded(tricks->second, 0, kMax16);
  if (!b || !t) return usage(err, "balls and tricks are whole numbers 0..32767");
  social.setLinkGiftPayment(GiftPayment{*b, *t});
  out << "account-link gift: " << *b << " balls, " << *t << " tricks for each new link\n";
  return 0;
}

// Changing the link hands every player the banner's 10-ball reward again: said out loud.
int setBanner(SocialRepository& social, const Options& o, std::ostream& out, std::ostream& err) {
  auto key = o.values.find("game-key");
  if (key == o.values.end() || key->second.empty()) return usage(err, "banner-set needs --game-key");
  std::int64_t layer = 3;
  if (auto l = o.values.find("layer"); l != o.values.end()) {
    auto n = bounded(l->second, 0, 1000);
    if (!n) return usage(err, "--layer is a number");
    layer = *n;
  }
  // Comparing the two flags refuses both mistakes at once: neither given and both given.
  bool on = std::find(o.flags.begin(), o.flags.end(), "on") != o.flags.end();
  bool off = std::find(o.flags.begin(), o.flags.end(), "off") != o.flags.end();
  if (on == off) return usage(err, "give --on or --off");
  // An option left out is sent to the store with these values, not with what the banner had
  // before, so each call must name every address it wants to keep. The 3D picture's "false" is
  // text, not a boolean.
  BannerMetadata banner{on, "", "false", ""};
  if (auto v = o.values.find("image"); v != o.values.end()) banner.imageUrl = v->second;
  if (auto v = o.values.find("image3d"); v != o.values.end()) banner.image3dUrl = v->second;
  if (auto v = o.values.find("link"); v != o.values.end()) banner.linkUrl = v->second;
  // A picture may also be one this server hosts (/media/NAME.png, on its own origin).
  auto acceptablePicture = [](const std::string& link) { return isMediaPath(link) || acceptableLink(link); };
  if (!acceptablePicture(banner.imageUrl) || !acceptableLink(banner.linkUrl) ||
      (banner.image3dUrl != "false" && !acceptablePicture(banner.image3dUrl)))
    return usage(err, "banner addresses must be https:// or /media/NAME.png (--image3d may be false)");
  // Read before the write; afterwards the store would answer with the new link and the comparison
  // below could find no difference.
  auto before = social.bannerMetadata(key->second, layer);
  social.setBannerMetadata(key->second, layer, banner, wallClock());
  out << "banner metadata of " << key->second << " layer " << layer << " set\n";
  // The note needs earlier metadata, a different link and a link that is not empty, so a first
  // banner or a removed link prints nothing extra.
  if (before && before->linkUrl != banner.linkUrl && !banner.linkUrl.empty())
    out << "note: a new banner link re-arms every player's one-time 10-ball banner reward\n";
  return 0;
}

}  // namespace

namespace {

// Shows UTC to the minute, whatever the server's time zone: 0 gives "1970-01-01 00:00". A time
// that is not set shows as a dash.
std::string shownTime(std::optional<std::int64_t> seconds) {
  if (!seconds) return "-";
  std::time_t t = static_cast<std::time_t>(*seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::gmtime(&t));
  return text;
}

// Relies on runSocialAdmin to pass only the five names it handles: whatever is not matched by an
// earlier branch is treated as news-show or news-hide. A sixth command needs its own branch before
// that point.
int listingCommand(SocialRepository& social, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
  const std::string& command = args[0];
  bool listing = command == "news-list" || command == "gift-list";
  // The count includes the command word, hence 1 for the listings and 2 for the commands that take
  // an id or a code.
  if (args.size() != (listing ? 1u : 2u))
    return usage(err, command + (listing ? " takes no arguments" : " needs one argument"));
  if (command == "news-list") {
    for (const auto& item : social.allNews(1000))
      out << item.id << "\t" << shownTime(item.publishedAt) << "\t" << (item.hidden ? "hidden" : "shown")
          << "\t" << item.title << "\n";
    return 0;
  }
  if (command == "gift-list") {
    for (const auto& g : social.giftCodes(1000))
      out << g.code.code << "\t" << g.code.balls << " balls " << g.code.tricks << " tricks\tfrom "
          << shownTime(g.code.validFrom) << " until " << shownTime(g.code.validUntil) << "\t" << g.redemptions
          << " of " << (g.code.maxRedemptions ? std::to_string(*g.code.maxRedemptions) : "any") << "\n";
    return 0;
  }
  if (command == "gift-expire") {
    auto code = normalisedCode(args[1]);
    if (!social.expireGiftCode(code, wallClock())) {
      err << "no campaign gift code " << code << "\n";
      return 1;
    }
    out << code << " expired\n";
    return 0;
  }
  auto id = bounded(args[1], 1, std::numeric_limits<std::int64_t>::max());
  if (!id) return usage(err, command + " needs a news id");
  // One call serves both commands: true hides the item, and news-show passes false to bring it
  // back.
  if (!social.setNewsHidden(*id, command == "news-hide")) {
    err << "no news item " << args[1] << "\n";
    return 1;
  }
  out << "news " << *id << (command == "news-hide" ? " hidden" : " shown") << "\n";
  return 0;
}

}  // namespace

// Returns -1 for an empty line or an unknown command, leaving it to the caller. Help returns -1 as
// well, after printing, so the caller can't take it as a finished command.
int runSocialAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
  if (args.empty()) return -1;
  if (args[0] == "help") {
    out << "  news-post --title T --body B [--link https://...] [--at TIME]\n"
           "  challenge-set --start TIME --finish TIME --max-score N --points E,M,H --gold B,T --silver B,T\n"
           "                --bronze B,T [--order N]\n"
           "  gift-create --code CODE --balls N --tricks N [--from TIME] [--until TIME] [--max N]\n"
           "  link-gift-set --balls N --tricks N\n"
           "  news-list                          every news item (id, published, hidden, title), newest "
           "first\n"
           "  news-hide ID | news-show ID        takes an item off the game's list, or puts it back\n"
           "  gift-list                          campaign gift codes: pays, valid, redeemed of the limit\n"
           "  gift-expire CODE                   ends the code's validity now\n"
           "  banner-set --game-key K [--layer 3] --on|--off [--image URL] [--image3d URL|false] [--link "
           "URL]\n"
           "  (TIME: Unix seconds, now, or now+7d; units s, m, h, d)\n";
    return -1;
  }
  const std::string& command = args[0];
  // Handled ahead of the option commands because their ids and codes are bare words, which parse
  // would reject as unexpected.
  if (command == "news-list" || command == "news-hide" || command == "news-show" || command == "gift-list" ||
      command == "gift-expire") {
    try {
      return listingCommand(store.social(), args, out, err);
    } catch (const StorageError& e) {
      err << command << ": " << e.what() << "\n";
      return 1;
    }
  }
  using Handler = int (*)(SocialRepository&, const Options&, std::ostream&, std::ostream&);
  // Every handler shares one signature, so a new option command needs only its function and a row
  // here, plus the two help texts.
  static const std::map<std::string, Handler, std::less<>> kCommands{{"news-post", postNews},
                                                                     {"challenge-set", setChallenge},
                                                                     {"gift-create", createGift},
                                                                     {"link-gift-set", setLinkGift},
                                                                     {"banner-set", setBanner}};
  auto found = kCommands.find(command);
  if (found == kCommands.end()) return -1;
  // "on" and "off" count as flags for every command in the table, not only for the banner, so they
  // never take the following word as a value.
  auto options = parse(args, {"on", "off"});
  if (!options.problem.empty()) return usage(err, command + ": " + options.problem);
  // Only storage errors become exit code 1 here; other exceptions pass on to the caller.
  try {
    return found->second(store.social(), options, out, err);
  } catch (const StorageError& e) {
    err << command << ": " << e.what() << "\n";
    return 1;
  }
}

void seedSocial(Repository& store, std::int64_t now) {
  auto& social = store.social();
  // This mark is set as the last step below, so a seed that stopped halfway is taken up again on
  // the next start.
  if (social.isMarked("social seed")) return;
  // The one write that a second seeder would repeat: claimed first, so two processes seeding one
  // PostgreSQL database at once post it once (the rest refuses duplicates by itself).
  if (social.markOnce("welcome news", now))
    social.postNews(NewsItem{0, "خوش آمدید", "فصل تازه شروع شد. موفق باشید!", "", now});
  ChallengePeriod period;
  period.startAt = now;
  // Seven days, 604800 seconds from the moment of seeding.
  period.finishAt = now + 7 * 86400;
  period.maxScore = 3000;
  period.pointsEasy = 100;
  period.pointsMedium = 200;
  period.pointsHard = 400;
  period.goldBalls = 100;
  period.goldTricks = 10;
  period.silverBalls = 50;
  period.silverTricks = 5;
  period.bronzeBalls = 20;
  period.bronzeTricks = 2;
  social.addChallenge(period);  // refused only when a period already covers this week: fine
  // Written in capitals without spaces because the seed bypasses normalisedCode. The three empty
  // values leave the code without a start, an end or a redemption limit.
  social.createGiftCode(GiftCode{"WELCOME", 20, 3, std::nullopt, std::nullopt, std::nullopt}, now);
  // Written only when nothing is stored for this key and layer, so a banner already set by an
  // operator stays. The seeded one is switched off and has no addresses.
  if (!social.bannerMetadata("telvo", 3))
    social.setBannerMetadata("telvo", 3, BannerMetadata{false, "", "false", ""}, now);
  // Must stay last: set any earlier, a failure in a later step would leave the seed incomplete for
  // good.
  social.markOnce("social seed", now);
}

}  // namespace vandrel::server
