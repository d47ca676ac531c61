// The repository calls behind the operator commands (vandrel-server admin): reads for support
// and the one write that locks a player out. No token hash ever leaves these queries.

#include "server/store/sql_repository.hpp"

namespace vandrel::server {
namespace {

// Each call leases a pooled connection and runs cached prepared statements on it. The two player
// reads share this SELECT, adding their own WHERE, and readPlayer takes its columns by position,
// so the select list and the reader must change together. The LEFT JOIN keeps accounts that have
// no progress document.
constexpr std::string_view kPlayerQuery =
    "SELECT a.id, a.username, a.display_name, a.invite_code, a.email, a.status, a.created_at, "
    "a.last_seen_at, "
    "(SELECT COUNT(*) FROM tokens t WHERE t.account_id = a.id AND t.revoked_at IS NULL), "
    "(SELECT COUNT(*) FROM tokens t WHERE t.account_id = a.id AND t.revoked_at IS NOT NULL), "
    "(SELECT MAX(last_used_at) FROM tokens t WHERE t.account_id = a.id), "
    "p.version, p.best_level, p.size, p.received_at, p.flagged "
    "FROM accounts a LEFT JOIN progress_documents p ON p.account_id = a.id ";

PlayerSummary readPlayer(const Statement& row) {
  PlayerSummary out;
  out.id = row.integer(0);
  out.username = row.text(1);
  out.displayName = row.optionalText(2);
  out.inviteCode = row.text(3);
  out.email = row.optionalText(4);
  out.status = row.text(5);
  out.createdAt = row.integer(6);
  out.lastSeenAt = row.integer(7);
  out.activeTokens = static_cast<int>(row.integer(8));
  out.revokedTokens = static_cast<int>(row.integer(9));
  // NULL from here on is normal: MAX over an account without tokens, or the joined columns when no
  // progress document exists.
  out.lastTokenUse = row.optionalInteger(10);
  out.version = row.optionalInteger(11);
  out.bestLevel = row.optionalInteger(12);
  out.size = row.optionalInteger(13);
  out.receivedAt = row.optionalInteger(14);
  out.flags = row.optionalText(15);
  return out;
}

}  // namespace

// Pages by id, not by offset: the caller passes the last id it got. With ids 3, 7 and 9, afterId 3
// and limit 2 give 7 and 9.
std::vector<PlayerSummary> SqlRepository::players(AccountId afterId, int limit) {
  auto db = lease();
  auto& query = db->prepare(std::string(kPlayerQuery) + "WHERE a.id > ? ORDER BY a.id LIMIT ?");
  query.bindAll(afterId, std::int64_t{limit});
  std::vector<PlayerSummary> out;
  while (query.step()) out.push_back(readPlayer(query));
  return out;
}

std::optional<PlayerSummary> SqlRepository::player(AccountId id) {
  auto db = lease();
  auto& query = db->prepare(std::string(kPlayerQuery) + "WHERE a.id = ?");
  query.bindAll(id);
  if (!query.step()) return std::nullopt;
  auto out = readPlayer(query);
  query.reset();
  return out;
}

// If one account's username equals another's invite code, the lower id wins.
std::optional<AccountId> SqlRepository::findAccount(const std::string& usernameOrInviteCode) {
  auto db = lease();
  auto& query =
      db->prepare("SELECT id FROM accounts WHERE username = ? OR invite_code = ? ORDER BY id LIMIT 1");
  query.bindAll(usernameOrInviteCode, usernameOrInviteCode);
  if (!query.step()) return std::nullopt;
  AccountId id = query.integer(0);
  query.reset();
  return id;
}

int SqlRepository::revokeTokens(AccountId id, UnixSeconds now) {
  auto db = lease();
  // The count and the update share one transaction, so the number returned matches the rows
  // revoked.
  Transaction transaction(*db);
  auto& live = db->prepare("SELECT COUNT(*) FROM tokens WHERE account_id = ? AND revoked_at IS NULL");
  live.bindAll(id);
  live.step();
  int count = static_cast<int>(live.integer(0));
  live.reset();
  // Tokens revoked earlier keep their time, and a repeated call returns 0. accountForToken skips
  // revoked rows, so these tokens stop resolving once this commits.
  db->prepare("UPDATE tokens SET revoked_at = ? WHERE account_id = ? AND revoked_at IS NULL")
      .bindAll(now, id)
      .run();
  transaction.commit();
  return count;
}

}  // namespace vandrel::server
