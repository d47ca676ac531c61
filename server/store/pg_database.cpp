/*
 * Runs SQL written with ? placeholders on PostgreSQL through libpq's non-blocking calls. prepare()
 * hands out one cached statement per SQL text; the caller binds values, then steps through rows or
 * calls run(), and the first execution with a given set of parameter types prepares it on the
 * server under a name that later ones reuse. Requests go through PgDatabase::run, which waits
 * against a deadline, drains the replies and turns failures into exceptions. A time-out marks the
 * connection broken, and run() refuses it from then on.
 */
#include "server/store/pg_database.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vandrel::server {
namespace {

// Type oids of the built-in types the statements bind and read.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;
constexpr Oid kFloat8Oid = 701;

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The server's error as StorageError: a conflict the caller may retry, or a failure it answers
// with 503. A lost connection says so, so that the log tells an outage from a fault.
[[noreturn]] void fail(pg_conn* conn, const PGresult* result, std::string_view what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::string code = state ? state : "";
  std::string text = std::string(what) + (code.empty() ? "" : " [" + code + "]") + ": " + message;
  // 40001 is a serialization failure and 40P01 a deadlock: the transaction cannot go on, but
  // running it again from the start may succeed.
  if (code == "40001" || code == "40P01") throw StorageConflict(text);
  // 08P01 is a protocol violation, so it stays an ordinary failure; 57P01 is an administrator's
  // shutdown. A statement time-out, 57014, does not match 57P.
  if (PQstatus(conn) != CONNECTION_OK || (code.starts_with("08") && code != "08P01") ||
      code.starts_with("57P"))
    throw StorageError("the database cannot be reached: " + text);
  throw StorageError(text);
}

Result check(pg_conn* conn, PGresult* raw, std::string_view what) {
  // Ownership is taken first, so the result is freed even when fail() throws. A null result counts
  // as a fatal error, described by the connection's message.
  Result result(raw);
  auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(conn, result.get(), what);
  return result;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

class PgStatement final : public Statement {
 public:
  PgStatement(PgDatabase& db, std::string sql, int parameters)
      : db_(db), sql_(std::move(sql)), parameters_(parameters) {}

  // Forgets the bound values along with the rows. While a result is held, step() walks on through
  // it instead of executing again.
  Statement& reset() override {
    values_.clear();
    result_.reset();
    row_ = -1;
    return *this;
  }

  Statement& bind(int index, const SqlValue& value) override {
    if (index < 1) throw StorageError("bind: parameter " + std::to_string(index));
    // Parameters count from 1 and may be bound in any order: binding 3 first leaves 1 and 2 as
    // NULL until they are set.
    if (static_cast<std::size_t>(index) > values_.size()) values_.resize(static_cast<std::size_t>(index));
    auto& slot = values_[static_cast<std::size_t>(index) - 1];
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            slot = {0, std::nullopt, 0};
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            slot = {kInt8Oid, std::to_string(v), 0};
          } else if constexpr (std::is_same_v<T, double>) {
            char buffer[32];
            // 17 significant digits bring a finite double back exactly, and its longest form fits
            // the buffer.
            int n = std::snprintf(buffer, sizeof buffer, "%.17g", v);
            slot = {kFloat8Oid, std::string(buffer, static_cast<std::size_t>(n)), 0};
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            slot = {kTextOid, std::string(v), 0};
          } else {
            slot = {kByteaOid, std::string(v.bytes), 1};
          }
        },
        value);
    return *this;
  }

  // The first call executes and moves to row 0; an INSERT without RETURNING gives false at once.
  // Columns may be read only after a true.
  bool step() override {
    if (!result_) execute();
    ++row_;
    return row_ < PQntuples(result_.get());
  }

  void run() override {
    execute();
    reset();
  }

  bool isNull(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }

  std::int64_t integer(int column) const override {
    const char* value = PQgetvalue(result_.get(), row_, column);
    if (PQftype(result_.get(), column) == kBoolOid) return value[0] == 't' ? 1 : 0;
    if (PQftype(result_.get(), column) == kFloat8Oid)
      return static_cast<std::int64_t>(std::strtod(value, nullptr));
    // libpq gives a NULL as an empty text, which leaves 0 here; isNull() tells the two apart.
    std::int64_t out = 0;
    std::from_chars(value, value + PQgetlength(result_.get(), row_, column), out);
    return out;
  }

  double real(int column) const override {
    return std::strtod(PQgetvalue(result_.get(), row_, column), nullptr);
  }

  std::string text(int column) const override {
    const char* value = PQgetvalue(result_.get(), row_, column);
    auto size = static_cast<std::size_t>(PQgetlength(result_.get(), row_, column));
    if (PQftype(result_.get(), column) != kByteaOid) return std::string(value, size);
    // bytea in text form: "\x" and two hex digits a byte.
    std::string out;
    // "\x4142" has size 6: the pairs at 2 and 4 give 4 * 16 + 1 = 65 and 66, so "AB".
    for (std::size_t i = 2; i + 1 < size; i += 2)
      out.push_back(static_cast<char>(hexValue(value[i]) * 16 + hexValue(value[i + 1])));
    return out;
  }

 private:
  struct Value {
    Oid type = 0;  // 0: let the server infer it (a NULL)
    std::optional<std::string> bytes;
    int format = 0;  // 1: binary (bytea)
  };

  void execute() {
    // A parameter left unbound is NULL, as in SQLite.
    if (values_.size() < static_cast<std::size_t>(parameters_))
      values_.resize(static_cast<std::size_t>(parameters_));
    std::vector<Oid> types;
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    std::string typeKey;
    for (const auto& v : values_) {
      types.push_back(v.type);
      // These pointers go into values_, which must stay unchanged until the request is sent. libpq
      // ignores the length of a text parameter and reads to its terminator, which std::string
      // supplies; a binary one goes by length.
      pointers.push_back(v.bytes ? v.bytes->data() : nullptr);
      lengths.push_back(v.bytes ? static_cast<int>(v.bytes->size()) : 0);
      formats.push_back(v.format);
      // An integer and a NULL give "20,0,". Binding two integers later gives "20,20," and
      // therefore a separate prepared statement for the same SQL.
      typeKey += std::to_string(v.type) + ",";
    }
    int count = static_cast<int>(values_.size());
    const auto& name = db_.preparedName(sql_, typeKey, types.data(), count);
    result_.reset(db_.run(
        [&](pg_conn* conn) {
          return PQsendQueryPrepared(conn, name.c_str(), count, pointers.data(), lengths.data(),
                                     formats.data(), 0);
        },
        "statement"));
    row_ = -1;
  }

  PgDatabase& db_;
  std::string sql_;
  int parameters_;
  std::vector<Value> values_;
  Result result_;
  int row_ = -1;
};

}  // namespace

// A bare ? takes the number after the highest so far, and ?N keeps its own: "a = ?2 AND b = ?"
// becomes "a = $2 AND b = $3", with *parameters 3. A doubled quote toggles twice, so the text
// stays quoted.
std::string toPostgresqlPlaceholders(std::string_view sql, int* parameters) {
  std::string out;
  int highest = 0;
  bool quoted = false, identifier = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (c == '\'' && !identifier) quoted = !quoted;
    if (c == '"' && !quoted) identifier = !identifier;
    if (c != '?' || quoted || identifier) {
      out.push_back(c);
      continue;
    }
    std::size_t end = i + 1;
    while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
    int number = highest + 1;
    if (end > i + 1) std::from_chars(sql.data() + i + 1, sql.data() + end, number);
    highest = std::max(highest, number);
    out.push_back('$');
    out += std::to_string(number);
    i = end - 1;
  }
  if (parameters) *parameters = highest;
  return out;
}

std::unique_ptr<PgDatabase> PgDatabase::open(const std::string& uri, const PgTimeouts& timeouts) {
  // The URI's own settings come first; these fill in what it leaves out.
  auto text = [](auto count) { return std::to_string(static_cast<long long>(count)); };
  // libpq takes a connect_timeout of 0 as no limit, so the floor of 2 keeps the attempt bounded.
  std::string connectTimeout = text(std::max<long long>(2, timeouts.connect.count()));
  std::string idle = text(timeouts.keepaliveIdle.count()),
              interval = text(timeouts.keepaliveInterval.count());
  std::string count = text(timeouts.keepaliveCount);
  std::string options = "-c statement_timeout=" + text(timeouts.statement.count());
  // libpq lets later entries override earlier ones, and the final argument 1 expands dbname as a
  // URI. dbname must therefore stay last for the URI's settings to win.
  const char* keys[] = {"connect_timeout",  "keepalives", "keepalives_idle", "keepalives_interval",
                        "keepalives_count", "options",    "dbname",          nullptr};
  const char* values[] = {connectTimeout.c_str(), "1",         idle.c_str(), interval.c_str(), count.c_str(),
                          options.c_str(),        uri.c_str(), nullptr};
  pg_conn* conn = PQconnectdbParams(keys, values, 1);
  // Wrapped before the status test, because even a failed connection has to be released with
  // PQfinish.
  std::unique_ptr<PgDatabase> db(new PgDatabase(conn, timeouts));
  if (!conn || PQstatus(conn) != CONNECTION_OK)
    throw StorageError("the database cannot be reached: " +
                       std::string(conn ? PQerrorMessage(conn) : "out of memory"));
  // Sending never blocks: every wait is bounded by the statement time-out (run()).
  if (PQsetnonblocking(conn, 1) != 0) throw StorageError("cannot make the database connection non-blocking");
  db->execute("SET client_min_messages = 'warning'; SET TIME ZONE 'UTC'");
  return db;
}

pg_result* PgDatabase::run(const std::function<int(pg_conn*)>& send, const char* what) {
  if (broken_) throw StorageError(std::string("the database connection was given up: ") + what);
  // alive() clears used_, so this marks the first request after that check, the one whose loss is
  // reported as StorageUnreached.
  bool first = !used_;
  used_ = true;
  if (!send(conn_)) {
    // Nothing went out. A connection lost while idle fails here, before its first statement.
    if (first && PQstatus(conn_) != CONNECTION_OK) throw StorageUnreached(PQerrorMessage(conn_));
    fail(conn_, nullptr, what);
  }
  // One deadline covers sending and all the replies, not each wait separately.
  auto deadline = std::chrono::steady_clock::now() + timeouts_.statement;
  auto wait = [&](short events) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{PQsocket(conn_), events, 0};
    int ready = 0;
    do ready = ::poll(&fd, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    while (ready < 0 && errno == EINTR);
    if (ready > 0) return;
    // A late reply could otherwise be taken for the answer to the next request.
    broken_ = true;
    throw StorageError(std::string("the database did not answer within the time-out: ") + what);
  };
  // Out goes the whole request, then the results come in; the last one (or the first failure) is
  // what the call gets.
  for (int flushed; (flushed = PQflush(conn_)) != 0;) {
    if (flushed < 0) fail(conn_, nullptr, what);
    // Input is awaited as well: a server blocked on sending to us would stop reading, and neither
    // side would move on.
    wait(POLLIN | POLLOUT);
    if (!PQconsumeInput(conn_)) fail(conn_, nullptr, what);
  }
  Result kept;
  for (;;) {
    while (PQisBusy(conn_)) {
      wait(POLLIN);
      if (!PQconsumeInput(conn_)) fail(conn_, nullptr, what);
    }
    // Called only once PQisBusy is false, as it would block otherwise. The null result has to be
    // reached before libpq accepts another request.
    PGresult* next = PQgetResult(conn_);
    if (!next) break;
    auto status = PQresultStatus(next);
    bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
    bool keptFailed = kept && PQresultStatus(kept.get()) != PGRES_COMMAND_OK &&
                      PQresultStatus(kept.get()) != PGRES_TUPLES_OK;
    // With several statements in one request, a success after a failure is discarded so that it
    // cannot hide the error; otherwise the newest result replaces the kept one.
    if (keptFailed && !failed)
      PQclear(next);
    else
      kept.reset(next);
  }
  if (!kept) fail(conn_, nullptr, what);
  return check(conn_, kept.release(), what).release();
}

PgDatabase::~PgDatabase() {
  statements_.clear();
  PQfinish(conn_);
}

Statement& PgDatabase::prepare(std::string_view sql) {
  auto it = statements_.find(sql);
  // The same SQL gives the same object, so preparing it again discards the rows and values an
  // earlier user still held.
  if (it != statements_.end()) return it->second->reset();
  auto& slot = statements_[std::string(sql)];
  int parameters = 0;
  std::string text = toPostgresqlPlaceholders(sql, &parameters);
  slot = std::make_unique<PgStatement>(*this, std::move(text), parameters);
  return *slot;
}

const std::string& PgDatabase::preparedName(const std::string& sql, const std::string& typeKey,
                                            const unsigned* types, int count) {
  std::string key = typeKey + "|" + sql;
  auto it = prepared_.find(key);
  if (it != prepared_.end()) return it->second;
  // Names run s1, s2 and so on. The entry is added only after the server accepted the statement,
  // so a failed attempt leaves nothing behind to reuse.
  std::string name = std::to_string(prepared_.size() + 1);
  name.insert(0, 1, 's');
  Result(run([&](pg_conn* conn) { return PQsendPrepare(conn, name.c_str(), sql.c_str(), count, types); },
             "prepare"));
  return prepared_.emplace(std::move(key), std::move(name)).first->second;
}

void PgDatabase::execute(const std::string& sql) {
  Result(run([&](pg_conn* conn) { return PQsendQuery(conn, sql.c_str()); }, "execute"));
}

std::int64_t PgDatabase::lastInsertId() {
  // lastval() reports this session's latest sequence value, so it must follow the insert before
  // anything else draws from a sequence.
  auto& query = prepare("SELECT lastval()");
  if (!query.step()) throw StorageError("lastval: no row");
  std::int64_t id = query.integer(0);
  query.reset();
  return id;
}

// Looks only at what is already known, without touching the socket; alive() also notices a server
// that has since gone.
bool PgDatabase::usable() const {
  return !broken_ && PQstatus(conn_) == CONNECTION_OK;
}

bool PgDatabase::alive() {
  used_ = false;
  if (!usable()) return false;
  // An idle connection has nothing to read (the server sends nothing unasked here): anything
  // there is the server's goodbye (a restart, an administrator's termination) or the end of the
  // stream.
  pollfd fd{PQsocket(conn_), POLLIN, 0};
  return ::poll(&fd, 1, 0) == 0;
}

// At this level a conflict can surface in a later statement or only at COMMIT, so the work is not
// certain until commit() returns.
void PgDatabase::begin() {
  execute("BEGIN ISOLATION LEVEL SERIALIZABLE");
}

void PgDatabase::commit() {
  execute("COMMIT");
}

void PgDatabase::rollback() {
  execute("ROLLBACK");
}

}  // namespace vandrel::server
