// The schema on SQLite, version by version; pg_migrations.cpp has the same versions for PostgreSQL.

#include <array>

#include "server/store/sql_migrations.hpp"

namespace vandrel::server {
namespace {

// Holds the SQL that builds the SQLite schema in steps and hands it out as one read-only list;
// nothing here runs it. A table's final shape is its CREATE TABLE plus the later steps that alter
// it: tokens starts in 1 and gains columns in 3 and 31, while progress_history starts in 2 and
// gains them in 6 and 31. The entries therefore have to be applied in ascending order. Version
// numbers rise but leave gaps (7, 10, 11, 20, 31), so a version is not an index into the array.
constexpr std::array kMigrations{
    Migration{1, "accounts and tokens", R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  display_name TEXT,
  invite_code TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT,
  provider TEXT,
  provider_subject TEXT,
  phone_number TEXT UNIQUE,
  phone_verified_at INTEGER,
  status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'merged', 'banned')),
  merged_into INTEGER REFERENCES accounts(id),
  created_at INTEGER NOT NULL,
  last_seen_at INTEGER NOT NULL,
  created_from TEXT NOT NULL,
  UNIQUE (provider, provider_subject)
);
CREATE TABLE tokens (
  token_hash BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  kind TEXT NOT NULL CHECK (kind IN ('guest', 'linked')),
  created_at INTEGER NOT NULL,
  last_used_at INTEGER NOT NULL,
  revoked_at INTEGER
) WITHOUT ROWID;
CREATE INDEX tokens_by_account ON tokens(account_id);
)sql"},
    Migration{2, "progress documents and their history", R"sql(
CREATE TABLE progress_documents (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
  document TEXT NOT NULL,
  digest BLOB NOT NULL,
  version INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  size INTEGER NOT NULL,
  best_level INTEGER NOT NULL,
  active_avatar TEXT,
  medal_zelvo INTEGER NOT NULL,
  medal_brantok INTEGER NOT NULL,
  medal_tricky INTEGER NOT NULL,
  medal_goaler_rage INTEGER NOT NULL,
  challenge_score REAL,
  challenge_gold INTEGER,
  challenge_silver INTEGER,
  challenge_bronze INTEGER,
  client_best_rank INTEGER,
  flagged TEXT
);
CREATE TABLE progress_history (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  version INTEGER NOT NULL,
  document TEXT NOT NULL,
  received_at INTEGER NOT NULL,
  size INTEGER NOT NULL,
  best_level INTEGER NOT NULL,
  flagged TEXT,
  reason TEXT NOT NULL CHECK (reason IN ('upload', 'restore point')),
  PRIMARY KEY (account_id, version)
) WITHOUT ROWID;
)sql"},
    // Friends, gifts, news, challenges
    Migration{3, "friendships and sign-in holds", R"sql(
CREATE TABLE friendships (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  friend_id INTEGER NOT NULL REFERENCES accounts(id),
  active INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  added_at INTEGER NOT NULL,
  removed_at INTEGER,
  via_code_of INTEGER NOT NULL REFERENCES accounts(id),
  gift_balls INTEGER NOT NULL,
  gift_received INTEGER NOT NULL DEFAULT 0,
  gift_received_at INTEGER,
  PRIMARY KEY (account_id, friend_id)
) WITHOUT ROWID;
CREATE INDEX friendships_by_friend ON friendships(friend_id);
ALTER TABLE tokens ADD COLUMN existing_sign_in_at INTEGER;
)sql"},
    Migration{4, "news, challenge periods and banner metadata", R"sql(
CREATE TABLE news (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  link TEXT NOT NULL,
  published_at INTEGER NOT NULL,
  hidden INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE challenge_periods (
  id INTEGER PRIMARY KEY,
  "order" INTEGER NOT NULL UNIQUE,
  start_at INTEGER NOT NULL,
  finish_at INTEGER NOT NULL CHECK (finish_at > start_at),
  max_score INTEGER NOT NULL CHECK (max_score >= 1),
  points_easy INTEGER NOT NULL, points_medium INTEGER NOT NULL, points_hard INTEGER NOT NULL,
  gold_balls INTEGER NOT NULL, gold_tricks INTEGER NOT NULL,
  silver_balls INTEGER NOT NULL, silver_tricks INTEGER NOT NULL,
  bronze_balls INTEGER NOT NULL, bronze_tricks INTEGER NOT NULL
);
CREATE TABLE banner_metadata (
  game_key TEXT NOT NULL,
  layer INTEGER NOT NULL,
  banner_on INTEGER NOT NULL,
  image_url TEXT NOT NULL,
  image3d_url TEXT NOT NULL,
  link_url TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (game_key, layer)
) WITHOUT ROWID;
CREATE TABLE social_settings (name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE social_markers (name TEXT PRIMARY KEY, set_at INTEGER NOT NULL) WITHOUT ROWID;
)sql"},
    Migration{5, "gift codes and their redemptions", R"sql(
CREATE TABLE gift_codes (
  code TEXT PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('campaign', 'account_link')),
  owner_account_id INTEGER REFERENCES accounts(id),
  balls INTEGER NOT NULL,
  tricks INTEGER NOT NULL,
  valid_from INTEGER,
  valid_until INTEGER,
  max_redemptions INTEGER,
  redemptions INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE UNIQUE INDEX gift_codes_link_owner ON gift_codes(owner_account_id) WHERE kind = 'account_link';
CREATE TABLE gift_redemptions (
  code TEXT NOT NULL REFERENCES gift_codes(code),
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  state TEXT NOT NULL CHECK (state IN ('consumed', 'released')),
  consumed_at INTEGER NOT NULL,
  released_at INTEGER,
  PRIMARY KEY (code, account_id)
) WITHOUT ROWID;
)sql"},
    Migration{6, "day-by-day progress history", R"sql(
ALTER TABLE progress_history ADD COLUMN daily INTEGER NOT NULL DEFAULT 0;
)sql"},
    // Each upload wrote its document twice, in the current row and in its history row: the current
    // document is now read from its history row, which is never pruned.
    Migration{7, "the current document kept once, in its history row", R"sql(
INSERT OR IGNORE INTO progress_history (account_id, version, document, received_at, size, best_level, flagged,
                                        reason, daily)
  SELECT account_id, version, document, received_at, size, best_level, flagged, 'upload', 0 FROM progress_documents;
ALTER TABLE progress_documents DROP COLUMN document;
)sql"},
    // Tournaments, cup, phone
    Migration{10, "competitions, scores and prizes", R"sql(
CREATE TABLE competitions (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('tournament', 'cup')),
  start_at INTEGER NOT NULL,
  finish_at INTEGER NOT NULL CHECK (finish_at > start_at),
  caption TEXT NOT NULL DEFAULT '',
  operator_closed_at INTEGER,
  settled_at INTEGER
);
CREATE INDEX competitions_by_window ON competitions(kind, start_at);
CREATE TABLE competition_prizes (
  competition_id INTEGER NOT NULL REFERENCES competitions(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  rank INTEGER,
  balls INTEGER NOT NULL CHECK (balls BETWEEN 0 AND 32767),
  tricks INTEGER NOT NULL CHECK (tricks BETWEEN 0 AND 32767),
  PRIMARY KEY (competition_id, position)
) WITHOUT ROWID;
CREATE TABLE competition_scores (
  competition_id INTEGER NOT NULL REFERENCES competitions(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  best_score REAL NOT NULL,
  best_reached_at INTEGER NOT NULL,
  submissions INTEGER NOT NULL DEFAULT 0,
  rejected INTEGER NOT NULL DEFAULT 0,
  last_submitted_at INTEGER NOT NULL,
  final_rank INTEGER,
  PRIMARY KEY (competition_id, account_id)
) WITHOUT ROWID;
CREATE INDEX competition_scores_by_rank
  ON competition_scores(competition_id, best_score DESC, best_reached_at, account_id);
CREATE TABLE score_submissions (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  competition_id INTEGER REFERENCES competitions(id) ON DELETE SET NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  score_text TEXT NOT NULL,
  signature TEXT NOT NULL,
  accepted INTEGER NOT NULL,
  reason TEXT,
  received_at INTEGER NOT NULL
);
CREATE INDEX score_submissions_by_account ON score_submissions(account_id, kind, received_at);
CREATE TABLE prize_awards (
  competition_id INTEGER NOT NULL REFERENCES competitions(id),
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  report_rank TEXT NOT NULL,
  balls INTEGER NOT NULL,
  tricks INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  last_reported_at INTEGER,
  consumed_at INTEGER,
  PRIMARY KEY (competition_id, account_id)
) WITHOUT ROWID;
CREATE INDEX prize_awards_pending ON prize_awards(account_id, consumed_at);
)sql"},
    Migration{11, "phone verification and the SMS outbox", R"sql(
CREATE TABLE phone_verifications (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  number TEXT NOT NULL,
  code_hash BLOB NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  state TEXT NOT NULL CHECK (state IN ('pending', 'verified', 'void', 'replaced')),
  source TEXT NOT NULL
);
CREATE INDEX phone_verifications_by_account ON phone_verifications(account_id, created_at);
CREATE INDEX phone_verifications_by_number ON phone_verifications(number, created_at);
CREATE INDEX phone_verifications_by_source ON phone_verifications(source, created_at);
CREATE TABLE sms_outbox (
  id INTEGER PRIMARY KEY,
  number TEXT NOT NULL,
  text TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
)sql"},
    Migration{20, "rate limits shared by every server process", R"sql(
CREATE TABLE rate_events (
  scope TEXT NOT NULL,
  key TEXT NOT NULL,
  happened_at INTEGER NOT NULL
);
CREATE INDEX rate_events_by_key ON rate_events(scope, key, happened_at);
CREATE INDEX rate_events_by_time ON rate_events(happened_at);
)sql"},
    Migration{31, "sign-in restore points and token lifetimes", R"sql(
ALTER TABLE progress_history ADD COLUMN sign_in INTEGER NOT NULL DEFAULT 0;
ALTER TABLE tokens ADD COLUMN expires_at INTEGER;
)sql"},
};

}  // namespace

// Callers get the steps in array order and can rely on versions ascending. Some rules live in the
// schema alone: UNIQUE treats NULLs as distinct, so many accounts may lack a phone number or
// provider; invite codes differing just in ASCII case collide; the partial index allows an owner
// one 'account_link' code but any number of 'campaign' codes. With foreign keys on, deleting a
// competition removes its prizes and scores and sets competition_id to NULL in its submissions,
// but fails while a prize_awards row refers to it, since that reference has no ON DELETE action.
std::span<const Migration> sqliteMigrations() {
  // The array converts to a span that points at it without copying. That stays valid for the whole
  // run because kMigrations has static storage; a local array here would leave the caller with a
  // dangling view. The span also carries the length, which the array deduces from its
  // initialisers, so a new step needs no count changed elsewhere in this function or the array's
  // declaration.
  return kMigrations;
}

}  // namespace vandrel::server
