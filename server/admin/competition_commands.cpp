/*
 * Carries out the tournament, cup and sms-outbox commands and seeds a demo tournament and cup.
 * runCompetitionAdmin first decides whether the command is its own, then parse splits the
 * arguments into words and options, and competitionCommand picks the action from the second word.
 * A refusal by the store comes back as text, which refused prints and turns into exit code 1,
 * while usage gives 2 for input that could not be understood. --now replaces the system clock for
 * the whole command, so a default start, a close and the listed states use the same moment.
 */
#include "server/admin/competition_commands.hpp"

#include <charconv>
#include <ctime>
#include <map>
#include <optional>
#include <sstream>

namespace vandrel::server {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The whole text has to be one number: "12" and "-5" pass, while "", "12x", "+5" and values beyond
// 64 bits give nullopt.
std::optional<std::int64_t> integer(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string utc(std::int64_t t) {
  std::time_t time = static_cast<std::time_t>(t);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}

// Writes the form that parsePrizeTable reads, with "rest" for a prize that has no rank: {1, 300,
// 30} and {nullopt, 10, 1} become "1:300:30,rest:10:1".
std::string prizeText(const std::vector<Prize>& prizes) {
  std::string out;
  for (const auto& p : prizes) {
    if (!out.empty()) out += ",";
    out += (p.rank ? std::to_string(*p.rank) : "rest") + ":" + std::to_string(p.balls) + ":" +
           std::to_string(p.tricks);
  }
  return out;
}

const std::vector<Prize>& defaultPrizes(CompetitionKind kind) {
  static const std::vector<Prize> tournament{{1, 300, 30}, {2, 200, 20}, {3, 100, 10}, {std::nullopt, 10, 1}};
  static const std::vector<Prize> cup{{1, 500, 50}, {2, 300, 30}, {3, 200, 20}, {std::nullopt, 0, 0}};
  return kind == CompetitionKind::cup ? cup : tournament;
}

// "--name value" options after the positional words.
struct Parsed {
  // words[0] is the command itself and words[1] the verb, so "cup close 5" has three words.
  // Options are keyed without their dashes.
  std::vector<std::string> words;
  std::map<std::string, std::string> options;
  std::string error;
};

Parsed parse(const std::vector<std::string>& args) {
  Parsed out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--")) {
      if (i + 1 == args.size()) {
        out.error = args[i] + " needs a value";
        return out;
      }
      // The next argument is taken as the value whatever it looks like, even if it starts with
      // "--". A repeated option keeps its last value.
      out.options[args[i].substr(2)] = args[i + 1];
      ++i;
    } else {
      out.words.push_back(args[i]);
    }
  }
  return out;
}

int usage(std::ostream& err, const std::string& why) {
  err << why << "\n"
      << "usage: tournament|cup open [--start UNIX] (--finish UNIX | --days N | --hours N) [--caption TEXT] "
         "[--prizes 1:300:30,...,rest:10:1]\n"
         "       tournament|cup close ID | list | prizes ID TABLE | board ID | held ID | remove-score ID "
         "ACCOUNT\n"
         "       cup caption ID TEXT;  sms-outbox [--latest N]\n"
         "       every command takes --now UNIX\n";
  return 2;
}

// Takes the store's answer as it comes: no text means the change went through and gives 0, a text
// is the reason for refusal and gives 1.
int refused(std::ostream& err, const std::optional<std::string>& why) {
  if (!why) return 0;
  err << *why << "\n";
  return 1;
}

int listCompetitions(Repository& store, CompetitionKind kind, std::int64_t now, std::ostream& out) {
  for (const auto& c : store.competitions(kind)) {
    // Tested in this order, so a settled competition shows "paid" whatever the clock says. The
    // start counts as open and the finish does not: with startAt 100 and finishAt 200, now 100 is
    // "open" and now 200 is "finished".
    const char* state = c.settledAt        ? "paid"
                        : now < c.startAt  ? "planned"
                        : now < c.finishAt ? "open"
                                           : "finished";
    out << c.id << "  " << state << "  " << utc(c.startAt) << " .. " << utc(c.finishAt) << "  prizes "
        << prizeText(store.prizes(c.id));
    if (!c.caption.empty()) out << "  \"" << c.caption << "\"";
    out << "\n";
  }
  return 0;
}

int openCompetition(Repository& store, CompetitionKind kind, const Parsed& p, std::int64_t now,
                    std::ostream& out, std::ostream& err) {
  NewCompetition n;
  n.kind = kind;
  n.startAt = now;
  // Gives nullopt both for an option not given and for one that is no number. --start therefore
  // looks for the key first, so that a bad value is reported instead of starting the competition
  // now.
  auto option = [&](const char* name) -> std::optional<std::int64_t> {
    auto it = p.options.find(name);
    if (it == p.options.end()) return std::nullopt;
    return integer(it->second);
  };
  if (p.options.contains("start")) {
    if (!option("start")) return usage(err, "--start takes Unix seconds");
    n.startAt = *option("start");
  }
  // The start has to be settled before this, as --days and --hours count from it: start 1000000
  // with --days 7 finishes at 1604800. With several given, --finish wins over --days and --days
  // over --hours.
  if (auto finish = option("finish"))
    n.finishAt = *finish;
  else if (auto days = option("days"))
    n.finishAt = n.startAt + *days * kDay;
  else if (auto hours = option("hours"))
    n.finishAt = n.startAt + *hours * kHour;
  else
    return usage(err, "open needs --finish, --days or --hours");
  if (auto it = p.options.find("caption"); it != p.options.end()) n.caption = it->second;
  n.prizes = defaultPrizes(kind);
  if (auto it = p.options.find("prizes"); it != p.options.end()) {
    auto table = parsePrizeTable(it->second);
    if (!table) return usage(err, "cannot read the prize table " + it->second);
    n.prizes = *table;
  }
  std::int64_t id = 0;
  if (auto why = store.openCompetition(n, &id)) return refused(err, why);
  out << kindName(kind) << " " << id << ": " << utc(n.startAt) << " .. " << utc(n.finishAt) << "\n";
  return 0;
}

int competitionCommand(Repository& store, CompetitionKind kind, const Parsed& p, std::int64_t now,
                       std::ostream& out, std::ostream& err) {
  if (p.words.size() < 2)
    return usage(err, "what should be done with the " + std::string(kindName(kind)) + "?");
  const auto& verb = p.words[1];
  // Stays empty for a missing or unreadable id. The branches that need an id test it, so "close
  // abc" ends at the unknown-command usage.
  auto id = p.words.size() > 2 ? integer(p.words[2]) : std::nullopt;
  // Confirms that the id belongs to the kind on the command line, so "tournament close 5" cannot
  // close cup 5. It dereferences id, so call it only where id has been tested.
  auto ownKind = [&]() -> std::optional<std::string> {
    for (const auto& c : store.competitions(kind))
      if (c.id == *id) return std::nullopt;
    return "no " + std::string(kindName(kind)) + " " + std::to_string(*id);
  };
  if (verb == "open") return openCompetition(store, kind, p, now, out, err);
  if (verb == "list" && p.words.size() == 2) return listCompetitions(store, kind, now, out);
  if (verb == "close" && id && p.words.size() == 3) {
    if (auto why = ownKind()) return refused(err, why);
    if (auto why = store.closeCompetition(*id, now)) return refused(err, why);
    out << kindName(kind) << " " << *id << " closed\n";
    return 0;
  }
  if (verb == "prizes" && id && p.words.size() == 4) {
    auto table = parsePrizeTable(p.words[3]);
    if (!table) return usage(err, "cannot read the prize table " + p.words[3]);
    if (auto why = ownKind()) return refused(err, why);
    return refused(err, store.setPrizes(*id, *table));
  }
  if (verb == "board" && id && p.words.size() == 3) {
    if (auto why = ownKind()) return refused(err, why);
    for (const auto& row : store.standings(*id, 1000))
      out << row.rank << "  account " << row.id << "  " << row.username << "  "
          << row.displayName.value_or("") << "  " << row.score << "\n";
    return 0;
  }
  if (verb == "held" && id && p.words.size() == 3) {
    if (auto why = ownKind()) return refused(err, why);
    for (const auto& held : store.heldScores(*id))
      out << "account " << held.account << "  " << held.scoreText << "  at " << held.receivedAt << "\n";
    return 0;
  }
  if (verb == "remove-score" && id && p.words.size() == 4) {
    auto account = integer(p.words[3]);
    if (!account) return usage(err, "remove-score takes a competition id and an account id");
    if (auto why = ownKind()) return refused(err, why);
    return refused(err, store.removeScore(*id, *account));
  }
  if (verb == "caption" && kind == CompetitionKind::cup && id && p.words.size() == 4) {
    if (auto why = ownKind()) return refused(err, why);
    return refused(err, store.setCaption(*id, p.words[3]));
  }
  return usage(err, "unknown " + std::string(kindName(kind)) + " command");
}

}  // namespace

std::optional<std::vector<Prize>> parsePrizeTable(const std::string& text) {
  std::vector<Prize> out;
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line, ',')) {
    std::stringstream fields(line);
    std::string rank, balls, tricks, extra;
    // A row needs exactly three fields, so the fourth read has to fail: "1:300" stops at tricks,
    // "1:300:30:4" is caught by extra, and either one rejects the entire table.
    if (!std::getline(fields, rank, ':') || !std::getline(fields, balls, ':') ||
        !std::getline(fields, tricks, ':') || std::getline(fields, extra, ':'))
      return std::nullopt;
    Prize p;
    if (rank != "rest") {
      p.rank = integer(rank);
      if (!p.rank) return std::nullopt;
    }
    auto b = integer(balls), t = integer(tricks);
    if (!b || !t) return std::nullopt;
    p.balls = *b;
    p.tricks = *t;
    out.push_back(p);
  }
  // Empty text has no rows and is refused, so a returned table holds at least one prize.
  if (out.empty()) return std::nullopt;
  return out;
}

int runCompetitionAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  if (args.empty()) return -1;
  if (args[0] == "help") {
    out << "  tournament open --days 7 [--start UNIX] [--prizes 1:300:30,2:200:20,3:100:10,rest:10:1]\n"
           "  cup open --start UNIX --finish UNIX --caption TEXT\n"
           "  tournament|cup list | close ID | prizes ID TABLE | board ID | held ID | remove-score ID "
           "ACCOUNT\n"
           "  cup caption ID TEXT\n"
           "  sms-outbox [--latest N]\n"
           "  (each takes --now UNIX in place of the system clock)\n";
    return -1;
  }
  auto kind = kindFromName(args[0]);
  // Decided before parse, so that another area's command with a dangling option is passed on with
  // -1 instead of failing here as bad usage. Past this line the command is owned and the result is
  // 0 or more.
  if (!kind && args[0] != "sms-outbox") return -1;
  auto p = parse(args);
  if (!p.error.empty()) return usage(err, p.error);
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  if (auto it = p.options.find("now"); it != p.options.end()) {
    auto given = integer(it->second);
    if (!given) return usage(err, "--now takes Unix seconds");
    now = *given;
  }
  try {
    if (kind) return competitionCommand(store, *kind, p, now, out, err);
    std::int64_t latest = 20;
    if (auto it = p.options.find("latest"); it != p.options.end()) {
      auto given = integer(it->second);
      if (!given || *given <= 0) return usage(err, "--latest takes a positive count");
      latest = *given;
    }
    if (p.words.size() != 1) return usage(err, "sms-outbox takes no words");
    for (const auto& message : store.smsOutbox(static_cast<int>(latest)))
      out << utc(message.createdAt) << "  " << message.number << "  " << message.text << "\n";
    return 0;
  } catch (const StorageError& e) {
    err << "storage: " << e.what() << "\n";
    return 1;
  }
}

void seedCompetition(Repository& store, std::int64_t now) {
  // One existing competition of either kind, an operator's included, is enough to skip seeding.
  // This is also what makes a run after a completed one change nothing.
  if (!store.competitions(std::nullopt).empty()) return;
  static const char* const kNames[] = {"Reza",   "Sara",  "Arman", "Niloofar", "Kian",   "Darya", "Omid",
                                       "Shirin", "Babak", "Mina",  "Parsa",    "Yasmin", "Hamid", "Leila",
                                       "Navid",  "Roya",  "Saman", "Tara",     "Farid",  "Elham"};
  std::int64_t tournament = 0, cup = 0;
  NewCompetition t{CompetitionKind::tournament, now - 2 * kHour, now + 7 * kDay, "",
                   defaultPrizes(CompetitionKind::tournament)};
  NewCompetition c{CompetitionKind::cup, now - 2 * kHour, now + 14 * kDay,
                   "\u062c\u0627\u0645 \u062f\u0648 \u0647\u0641\u062a\u0647\u200c\u0627\u06cc "
                   "\u0648\u0646\u062f\u0631\u0644",
                   defaultPrizes(CompetitionKind::cup)};
  // Each call returns a reason when refused, so either refusal ends the seeding before a player is
  // created. The scores below need both ids.
  if (store.openCompetition(t, &tournament) || store.openCompetition(c, &cup)) return;
  int i = 0;
  for (const char* name : kNames) {
    std::string n = std::to_string(i + 1);
    // Pads to two digits: i = 8 gives "09" and i = 9 gives "10", so the usernames sort in creation
    // order.
    if (i < 9) n.insert(0, 1, '0');
    auto id = store.createSeedPlayer({"seedplayer" + n, name, "SEED00" + n, "seed:" + n, now - 2 * kHour});
    // Spread and a little uneven, so the board looks played; reached over the last two hours.
    double spread = static_cast<double>((i * 37) % 11) * 13.5;
    // For i = 2 the spread is (74 % 11) * 13.5 = 108, giving 5200 - 460 - 108 = 4632. The spread
    // stays at or below 135, less than the 230 each step costs, so scores fall strictly with i and
    // the last is still 695. The times run from 300 to 4860 seconds after the start, all before
    // now.
    store.seedScore(tournament, id, 5200.0 - i * 230 - spread, now - 2 * kHour + 300 + i * 240);
    store.seedScore(cup, id, 6100.0 - i * 260 - spread, now - 2 * kHour + 420 + i * 240);
    ++i;
  }
}

}  // namespace vandrel::server
