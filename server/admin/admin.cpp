/*
 * Runs the operator's commands and seeds a new data folder. runAdmin pulls --data-dir and
 * --database out of the arguments, handles backup and seed-demo itself, and passes other commands
 * to dispatchAdmin with an open Repository. dispatchAdmin offers the command to the area functions
 * in turn until one returns 0 or more. The player handlers work only through the Repository and
 * the two streams, returning 0 for success, 1 for a failed command and 2 for a wrong command line.
 * seedDataFolder runs the seeders behind a marker file, so a finished folder is not seeded again.
 */
#include "server/admin/admin.hpp"

#include <algorithm>
#include <ctime>
#include <fstream>

#include "base/numbers.hpp"
#include "server/admin/backup.hpp"
#include "server/admin/competition_commands.hpp"
#include "server/admin/seed_players.hpp"
#include "server/admin/social_commands.hpp"
#include "server/auth/tokens.hpp"
#include "server/progress/document_rules.hpp"
#include "server/store/open_repository.hpp"

namespace vandrel::server {
namespace {

constexpr int kUsageError = 2;
constexpr const char* kSeededMarker = "seeded";

std::int64_t wallClock() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// gmtime_r fills the local struct instead of a shared static one, and the result does not depend
// on the server's time zone. 0 gives "1970-01-01 00:00:00 UTC", 23 characters, which fits the
// buffer.
std::string utc(std::int64_t seconds) {
  std::time_t t = seconds;
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// Only an absent value becomes "-"; a present but empty string prints as nothing.
std::string orDash(const std::optional<std::string>& text) {
  return text ? *text : "-";
}

// A player named by id, username or invite code.
std::optional<AccountId> resolvePlayer(Repository& store, const std::string& name) {
  // A positive number is taken as an id and nothing else: "42" finds player 42 or nobody, and is
  // not retried as a username or invite code. "0" and "-5" go on to findAccount like other text.
  if (auto id = base::parseInteger(name); id && *id > 0) {
    if (store.player(*id)) return *id;
    return std::nullopt;
  }
  return store.findAccount(name);
}

int listPlayers(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  AccountId after = 0;
  int limit = 50;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // A missing or unreadable value becomes -1, which both range checks below reject, so one error
    // branch covers unknown names, missing values and bad numbers.
    std::int64_t value = i + 1 < args.size() ? base::parseInteger(args[i + 1]).value_or(-1) : -1;
    if (args[i] == "--after" && value >= 0) {
      after = value;
    } else if (args[i] == "--limit" && value > 0 && value <= 10'000) {
      limit = static_cast<int>(value);
    } else {
      err << "players: unknown or bad option " << args[i] << "\n";
      return kUsageError;
    }
    ++i;
  }
  auto rows = store.players(after, limit);
  out << "id\tusername\tdisplay name\tinvite\tstatus\tlast seen\tbest level\tversion\n";
  for (const auto& p : rows)
    out << p.id << "\t" << p.username << "\t" << orDash(p.displayName) << "\t" << p.inviteCode << "\t"
        << p.status << "\t" << utc(p.lastSeenAt) << "\t" << (p.bestLevel ? std::to_string(*p.bestLevel) : "-")
        << "\t" << (p.version ? std::to_string(*p.version) : "-") << "\n";
  out << rows.size() << " player(s)";
  // A full page may not be the last, so its last id is offered as the next --after; if the list
  // ends exactly at the limit, that next page is empty. limit is at least 1, so back() exists
  // here.
  if (static_cast<int>(rows.size()) == limit) out << "; more with --after " << rows.back().id;
  out << "\n";
  return 0;
}

int inspectPlayer(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: player ID|USERNAME|INVITE_CODE\n";
    return kUsageError;
  }
  auto id = resolvePlayer(store, args[1]);
  auto p = id ? store.player(*id) : std::nullopt;
  if (!p) {
    err << "no player " << args[1] << "\n";
    return 1;
  }
  out << "id            " << p->id << "\n"
      << "username      " << p->username << "\n"
      << "display name  " << orDash(p->displayName) << "\n"
      << "invite code   " << p->inviteCode << "\n"
      << "e-mail        " << orDash(p->email) << "\n"
      << "status        " << p->status << "\n"
      << "created       " << utc(p->createdAt) << "\n"
      << "last seen     " << utc(p->lastSeenAt) << "\n"
      << "tokens        " << p->activeTokens << " live, " << p->revokedTokens << " revoked"
      << (p->lastTokenUse ? "; last used about " + utc(*p->lastTokenUse) : "") << "\n";
  // version tells whether there is progress at all. bestLevel, size and receivedAt are
  // dereferenced below on its word alone, so the store must fill them together.
  if (!p->version) {
    out << "progress      none uploaded\n";
    return 0;
  }
  out << "progress      version " << *p->version << ", best level " << *p->bestLevel << ", " << *p->size
      << " bytes, received " << utc(*p->receivedAt) << "\n"
      << "flags         " << orDash(p->flags) << "\n"
      << "history (newest first; restore with: restore " << p->id << " VERSION)\n";
  for (const auto& h : store.progressHistory(p->id))
    out << "  version " << h.version << "\tbest level " << h.bestLevel << "\t" << h.document.size()
        << " bytes\t" << utc(h.receivedAt) << "\t" << h.reason << "\n";
  return 0;
}

// The chosen history version becomes the current document as a new version: the player's next
// download takes it, and what it replaced stays in the history.
int restoreProgress(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  auto version = args.size() == 3 ? base::parseInteger(args[2]) : std::nullopt;
  if (!version) {
    err << "usage: restore ID|USERNAME|INVITE_CODE VERSION\n";
    return kUsageError;
  }
  auto id = resolvePlayer(store, args[1]);
  if (!id) {
    err << "no player " << args[1] << "\n";
    return 1;
  }
  auto history = store.progressHistory(*id);
  // entry points into history, which has to stay alive and unmodified until the save is done.
  auto entry =
      std::find_if(history.begin(), history.end(), [&](const auto& h) { return h.version == *version; });
  if (entry == history.end()) {
    err << "player " << *id << " has no version " << *version << " in the history\n";
    return 1;
  }
  // The old document is checked again under the current rules, so one accepted earlier can be
  // refused now. The check also supplies the figures and flags saved with the new version.
  auto check = checkProgressDocument(entry->document, DocumentLimits{});
  if (check.refusal) {
    err << "version " << *version << " no longer passes the document rules: " << *check.refusal << "\n";
    return 1;
  }
  // An operator's restore is not play: no step check.
  ProgressUpload upload{
      entry->document, sha256(entry->document), check.figures, check.flags, wallClock(), {}};
  auto outcome = store.saveProgress(*id, upload, HistoryPolicy{});
  // Restoring what is already current counts as success without a write. outcome.version is then
  // the current version's number, which can differ from the one asked for.
  if (outcome.unchanged) {
    out << "player " << *id << ": version " << *version << " is already the current document (version "
        << outcome.version << "); nothing written\n";
    return 0;
  }
  out << "player " << *id << ": version " << *version << " restored as version " << outcome.version
      << " (best level " << check.figures.bestLevel << ")\n";
  return 0;
}

int revoke(Repository& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: revoke-tokens ID|USERNAME|INVITE_CODE\n";
    return kUsageError;
  }
  auto id = resolvePlayer(store, args[1]);
  if (!id) {
    err << "no player " << args[1] << "\n";
    return 1;
  }
  int count = store.revokeTokens(*id, wallClock());
  out << "player " << *id << ": " << count << " token(s) revoked; the game asks for a new sign-in\n";
  return 0;
}

void printUsage(std::ostream& out) {
  out << "usage: vandrel-server admin --data-dir DIR [--database postgresql://...] COMMAND [ARGUMENTS]\n"
         "Options may come in any order. A player is named by id, username or invite code. Commands:\n"
         "  seed-demo                          demo data: players to meet, a tournament and cup, news,\n"
         "                                     a challenge period, gift code WELCOME (once; never on its "
         "own)\n";
}

}  // namespace

int runPlayerAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
  const std::string& command = args.empty() ? std::string() : args[0];
  if (command == "help") {
    out << "  players [--after ID] [--limit N]   list players by id (50 at a time)\n"
           "  player PLAYER                      account, last visit, tokens (counts only), progress, "
           "history\n"
           "  restore PLAYER VERSION             make a history version the current progress (a new "
           "version)\n"
           "  revoke-tokens PLAYER               sign the player out everywhere\n";
    return 0;
  }
  if (command == "players") return listPlayers(store, args, out, err);
  if (command == "player") return inspectPlayer(store, args, out, err);
  if (command == "restore") return restoreProgress(store, args, out, err);
  if (command == "revoke-tokens") return revoke(store, args, out, err);
  // Not an error: -1 tells dispatchAdmin to offer the command to the next area.
  return -1;
}

// The order decides who answers first if two areas know the same word. An area must return -1 for
// words it does not own, or the areas after it are not asked.
const std::vector<AdminArea>& adminAreas() {
  static const std::vector<AdminArea> areas = {
      runPlayerAdmin,
      runSocialAdmin,
      runCompetitionAdmin,
  };
  return areas;
}

// Run front to back by seedDataFolder and by seed-demo. The latter may run on a folder already
// seeded, so a seeder has to cope with finding its own data.
const std::vector<Seeder>& seeders() {
  // The players' area seeds nothing: a fresh server has no accounts of its own.
  static const std::vector<Seeder> list = {seedSocial, seedCompetition, seedPlayersToMeet};
  return list;
}

int dispatchAdmin(Repository& store, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err, const std::vector<AdminArea>& areas) {
  if (args.empty() || args[0] == "help" || args[0] == "--help") {
    printUsage(out);
    // The results are not looked at: runPlayerAdmin returns 0 for help and runCompetitionAdmin -1,
    // and stopping at the first 0 would hide the other areas' lines.
    for (auto area : areas) area(store, {"help"}, out, err);
    return args.empty() ? kUsageError : 0;
  }
  try {
    // A failure ends the search as well: a player command that returns 1 is not offered to later
    // areas.
    for (auto area : areas)
      if (int result = area(store, args, out, err); result >= 0) return result;
  } catch (const StorageError& e) {
    err << "storage: " << e.what() << "\n";
    return 1;
  }
  err << "unknown command " << args[0] << " (see: help)\n";
  return kUsageError;
}

int runAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --data-dir and --database may come anywhere before or after the command's own arguments.
  std::string dataDir, database;
  std::vector<std::string> command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The i + 1 test keeps a trailing option from reading past the end; it lands in command as an
    // ordinary word. When an option is repeated, the last value wins.
    if ((args[i] == "--data-dir" || args[i] == "--database") && i + 1 < args.size()) {
      (args[i] == "--data-dir" ? dataDir : database) = args[i + 1];
      ++i;
    } else {
      command.push_back(args[i]);
    }
  }
  if (dataDir.empty()) {
    printUsage(err);
    return kUsageError;
  }
  std::filesystem::path file = std::filesystem::path(dataDir) / "server.db";
  // A typo in the folder must not make a new empty database.
  if (database.empty() && !std::filesystem::exists(file)) {
    err << "no server database in " << dataDir << " (start the server on it once)\n";
    return 1;
  }
  // Handled before openRepository, since backupSqlite opens the file itself and needs no
  // Repository.
  if (!command.empty() && command[0] == "backup") {
    if (command.size() != 2) {
      err << "usage: backup FILE\n";
      return kUsageError;
    }
    if (!database.empty()) {
      err << "on PostgreSQL back up with pg_dump (docs/server.md, \"Backups\")\n";
      return kUsageError;
    }
    return backupSqlite(file, command[1], out, err);
  }
  auto opened = openRepository(database, dataDir, std::chrono::milliseconds(5'000));
  // The result holds either a message or the repository. The message has to be ruled out first, as
  // std::get below throws on the wrong alternative.
  if (auto* message = std::get_if<std::string>(&opened)) {
    err << "cannot open " << (database.empty() ? file.string() : "the database") << ": " << *message << "\n";
    return 1;
  }
  auto& store = *std::get<std::unique_ptr<Repository>>(opened);
  if (!command.empty() && command[0] == "seed-demo") {
    if (command.size() != 1) {
      err << "seed-demo takes no arguments\n";
      return kUsageError;
    }
    // This path does not pass through dispatchAdmin and its handler, so StorageError is caught
    // here. The marker file is neither read nor written, so an operator can seed a folder that
    // already has one.
    try {
      for (auto seed : seeders()) seed(store, std::time(nullptr));
    } catch (const StorageError& e) {
      err << "storage: " << e.what() << "\n";
      return 1;
    }
    out << "demo data in place: players to meet, a running tournament and cup, news, a challenge period, "
           "the gift code WELCOME\n";
    return 0;
  }
  return dispatchAdmin(store, command, out, err);
}

// An exception from a seeder passes to the caller before the marker is written. Each seeder gets
// the same now, so their dates share one base.
void seedDataFolder(Repository& store, const std::filesystem::path& dataDir, std::int64_t now,
                    const std::vector<Seeder>& list) {
  auto marker = dataDir / kSeededMarker;
  if (std::filesystem::exists(marker)) return;
  for (auto seed : list) seed(store, now);
  // Written last: a start that failed halfway seeds again (every seeder is idempotent).
  std::ofstream(marker) << "seeded " << utc(now) << "\n";
}

}  // namespace vandrel::server
