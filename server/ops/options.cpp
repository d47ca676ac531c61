/*
 * Holds the table of server settings and fills a LaunchSettings from it. Each row of options()
 * pairs a name and help text with a function that shows the current value and, except for config,
 * one that checks and stores a new one; the builders above the table make the common kinds.
 * readLaunchSettings starts from standaloneDefaults and passes the settings file, the environment
 * and the command line through apply in that order, so the later source wins. Errors travel back
 * as text, and the first one ends the reading. optionsHelp prints the same table.
 */
#include "server/ops/options.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "base/numbers.hpp"
#include "server/store/open_repository.hpp"

namespace vandrel::server {
namespace {

using Set = std::function<std::optional<std::string>(LaunchSettings&, const std::string&)>;
using Shown = std::function<std::string(const LaunchSettings&)>;

// One row of the table. An empty value makes the option a switch, which takes no following
// argument on the command line. set returns nothing when the text was taken, or an error that
// apply puts the source's name in front of; a null set marks a row that apply refuses.
struct Option {
  std::string name;
  std::string value;  // what the value is ("N", "FILE"); empty for a switch
  std::string help;
  Shown shown;  // the default, as text
  Set set;
};

std::optional<std::int64_t> integer(const std::string& text) {
  return base::parseInteger(text);
}

// For a field that is a direct member of ServerConfig. The range is checked on the 64-bit number
// before the cast, so low and high must lie within what Field can hold, or an accepted value would
// change in the cast.
template <typename Field>
Option number(std::string name, std::string help, Field ServerConfig::*field, std::int64_t low,
              std::int64_t high) {
  Option o{std::move(name), "N", std::move(help), nullptr, nullptr};
  o.shown = [field](const LaunchSettings& s) { return std::to_string(s.server.*field); };
  o.set = [field, low, high](LaunchSettings& s, const std::string& text) -> std::optional<std::string> {
    auto n = integer(text);
    if (!n || *n < low || *n > high)
      return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    s.server.*field = static_cast<Field>(*n);
    return std::nullopt;
  };
  return o;
}

// A number somewhere inside the configuration, reached by `at`.
template <typename Field>
Option nested(std::string name, std::string help, std::function<Field&(ServerConfig&)> at, std::int64_t low,
              std::int64_t high, std::string value = "N") {
  Option o{std::move(name), std::move(value), std::move(help), nullptr, nullptr};
  // at needs a ServerConfig it may change, so the constant settings are copied first. The copy
  // also keeps an accessor that creates something on the way, as log-queue-lines does, from
  // touching the real settings.
  o.shown = [at](const LaunchSettings& s) {
    auto copy = s.server;
    return std::to_string(at(copy));
  };
  o.set = [at, low, high](LaunchSettings& s, const std::string& text) -> std::optional<std::string> {
    auto n = integer(text);
    if (!n || *n < low || *n > high)
      return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    at(s.server) = static_cast<Field>(*n);
    return std::nullopt;
  };
  return o;
}

// The ceiling of one day is fixed here and only the floor comes from the row:
// postgresql-connect-timeout refuses 1 and takes 2.
Option seconds(std::string name, std::string help, std::function<std::chrono::seconds&(ServerConfig&)> at,
               std::int64_t low) {
  Option o{std::move(name), "S", std::move(help), nullptr, nullptr};
  o.shown = [at](const LaunchSettings& s) {
    auto copy = s.server;
    return std::to_string(at(copy).count());
  };
  o.set = [at, low](LaunchSettings& s, const std::string& text) -> std::optional<std::string> {
    auto n = integer(text);
    if (!n || *n < low || *n > 86'400) return "needs seconds from " + std::to_string(low) + " to 86400";
    at(s.server) = std::chrono::seconds(*n);
    return std::nullopt;
  };
  return o;
}

// Floor and ceiling are the same for each row: 0 is refused, so it cannot be used to turn a
// timeout off, and 3600000 is one hour.
Option milliseconds(std::string name, std::string help,
                    std::function<std::chrono::milliseconds&(ServerConfig&)> at) {
  Option o{std::move(name), "MS", std::move(help), nullptr, nullptr};
  o.shown = [at](const LaunchSettings& s) {
    auto copy = s.server;
    return std::to_string(at(copy).count());
  };
  o.set = [at](LaunchSettings& s, const std::string& text) -> std::optional<std::string> {
    auto n = integer(text);
    if (!n || *n < 1 || *n > 3'600'000) return "needs milliseconds from 1 to 3600000";
    at(s.server) = std::chrono::milliseconds(*n);
    return std::nullopt;
  };
  return o;
}

// Case does not matter, but the whole word must match: YES and On are taken, y and an empty string
// are not. Other text gives nothing, so the caller words its own error.
std::optional<bool> boolean(const std::string& text) {
  std::string lower = text;
  // tolower is defined only for EOF and unsigned char values, hence the parameter type.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
  if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
  return std::nullopt;
}

// at takes the whole LaunchSettings and not just its server part. The empty value name makes the
// row a switch, so --maintenance alone turns it on, and turning it off needs --maintenance=false.
Option toggle(std::string name, std::string help, std::function<bool&(LaunchSettings&)> at) {
  Option o{std::move(name), "", std::move(help), nullptr, nullptr};
  o.shown = [at](const LaunchSettings& s) {
    auto copy = s;
    return at(copy) ? std::string("on") : std::string("off");
  };
  o.set = [at](LaunchSettings& s, const std::string& text) -> std::optional<std::string> {
    auto b = boolean(text);
    if (!b) return "needs true or false";
    at(s) = *b;
    return std::nullopt;
  };
  return o;
}

// Items are cut at commas, stripped of spaces at both ends and dropped when empty: "a, b,," gives
// a and b. An item cannot itself contain a comma.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // With no comma left, comma becomes the size and start one more than that, which is what ends
  // the loop.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = text.substr(start, comma - start);
    // For an item of spaces alone find_first_not_of gives npos, and this erase clears it; in the
    // next line npos + 1 wraps to 0, which erases nothing more from the empty string.
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (!item.empty()) out.push_back(item);
    start = comma + 1;
  }
  return out;
}

std::string joinList(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

// HOST:PORT with HOST an IP address ([...] for IPv6).
std::optional<std::string> parseListen(const std::string& text, std::string& host, std::uint16_t& port) {
  // The last colon divides host and port, so the colons of an IPv6 address stay with the host:
  // [::1]:8443 gives ::1 and 8443.
  auto colon = text.rfind(':');
  if (colon == std::string::npos) return "needs HOST:PORT";
  auto n = integer(text.substr(colon + 1));
  if (!n || *n < 0 || *n > 65535) return "not a port: " + text.substr(colon + 1);
  // The host is written only once the port has passed, so a refused port leaves both outputs as
  // they were. The host itself is not checked here and may be empty, as in ":8080".
  host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  port = static_cast<std::uint16_t>(*n);
  return std::nullopt;
}

// Takes any text, the empty one included, which shows as (none) again. A row that needs a check
// replaces set afterwards, as database does.
Option text(std::string name, std::string value, std::string help,
            std::function<std::string&(ServerConfig&)> at) {
  Option o{std::move(name), std::move(value), std::move(help), nullptr, nullptr};
  o.shown = [at](const LaunchSettings& s) {
    auto copy = s.server;
    auto shown = at(copy);
    return shown.empty() ? std::string("(none)") : shown;
  };
  o.set = [at](LaunchSettings& s, const std::string& t) -> std::optional<std::string> {
    at(s.server) = t;
    return std::nullopt;
  };
  return o;
}

// Stores the path as given; whether the file exists is not looked at here. data-dir uses this
// builder too and then overwrites the value name and the shown default.
Option path(std::string name, std::string help, std::function<std::filesystem::path&(ServerConfig&)> at) {
  Option o{std::move(name), "FILE", std::move(help), nullptr, nullptr};
  o.shown = [at](const LaunchSettings& s) {
    auto copy = s.server;
    auto shown = at(copy).string();
    return shown.empty() ? std::string("(none)") : shown;
  };
  o.set = [at](LaunchSettings& s, const std::string& t) -> std::optional<std::string> {
    at(s.server) = t;
    return std::nullopt;
  };
  return o;
}

// Built on the first call and constant afterwards, so the pointers find returns stay valid. The
// order of the rows is the order of the help text. A new setting needs one row here: the command
// line, the settings file and the environment all look their names up in this table.
const std::vector<Option>& options() {
  static const std::vector<Option> table = [] {
    std::vector<Option> t;
    // There is no set function: readLaunchSettings picks the file name out before other settings
    // are applied, and apply refuses config, so one settings file cannot name another.
    t.push_back({"config", "FILE", "settings file, TOML (or JSON when it ends in .json); read first",
                 [](const LaunchSettings&) { return std::string("(none)"); }, nullptr});
    t.push_back({"listen", "HOST:PORT", "address to listen on (an IP address; port 0 picks a free one)",
                 [](const LaunchSettings&) { return std::string("(required)"); },
                 [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                   if (auto error = parseListen(v, s.server.host, s.server.port)) return error;
                   // Set only after the address has parsed, so listenGiven tells a caller that
                   // host and port came from a setting.
                   s.listenGiven = true;
                   return std::nullopt;
                 }});
    t.push_back(path("data-dir", "data folder: server.db, tls/, identity/",
                     [](ServerConfig& c) -> std::filesystem::path& { return c.dataDir; }));
    // path() made a FILE row with (none) as its empty default; a folder that must be given is
    // shown differently.
    t.back().value = "DIR";
    t.back().shown = [](const LaunchSettings&) { return std::string("(required)"); };
    Option database =
        text("database", "URI", "PostgreSQL database shared by several processes; none: DATA/server.db",
             [](ServerConfig& c) -> std::string& { return c.database; });
    // Replaces the setter that text() made, which takes anything. The empty string is still let
    // through, so a later source can undo a database named by an earlier one.
    database.set = [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
      if (!v.empty() && !isPostgresqlUri(v)) return "needs a postgresql:// URI";
      s.server.database = v;
      return std::nullopt;
    };
    t.push_back(database);
    t.push_back(number("io-threads", "threads that do TLS and HTTP, each with its own connections",
                       &ServerConfig::ioThreads, 1, 64));
    t.push_back(number("worker-threads", "threads the routes run on (database calls wait here)",
                       &ServerConfig::workerThreads, 1, 512));
    t.push_back(toggle("maintenance", "every endpoint answers 503",
                       [](LaunchSettings& s) -> bool& { return s.server.maintenance; }));

    t.push_back(
        path("tls-cert",
             "certificate chain (PEM, the certificate first); with --tls-key, in place of the local CA",
             [](ServerConfig& c) -> std::filesystem::path& { return c.tlsCertificate; }));
    t.push_back(path("tls-key", "the certificate's private key (PEM); both are read again on SIGHUP",
                     [](ServerConfig& c) -> std::filesystem::path& { return c.tlsKey; }));
    // The need for --trusted-proxies is not checked in this row: a setter sees one value at a
    // time, and the list may come later.
    t.push_back(toggle("behind-proxy", "plain HTTP for a TLS proxy in front; needs --trusted-proxies",
                       [](LaunchSettings& s) -> bool& { return s.server.behindProxy; }));
    // The entries are only split here, not parsed as addresses. Each setting replaces the whole
    // list, so a flag does not add to the entries of the settings file.
    Option proxies{"trusted-proxies", "LIST",
                   "addresses or CIDR ranges whose X-Forwarded-For / Forwarded give the client's address",
                   [](const LaunchSettings& s) {
                     auto list = joinList(s.server.trustedProxies);
                     return list.empty() ? std::string("(none)") : list;
                   },
                   [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                     s.server.trustedProxies = splitList(v);
                     return std::nullopt;
                   }};
    t.push_back(proxies);
    t.push_back({"metrics-listen", "HOST:PORT",
                 "/healthz, /readyz and /metrics on a plain-HTTP listener of their own",
                 [](const LaunchSettings&) { return std::string("(on the main listener)"); },
                 [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                   // The port goes through a local, so metricsPort changes only when the whole
                   // value has parsed.
                   std::uint16_t port = 0;
                   if (auto error = parseListen(v, s.server.metricsHost, port)) return error;
                   s.server.metricsPort = port;
                   return std::nullopt;
                 }});

    t.push_back({"identity-provider", "none|local",
                 "local: this server's own identity provider (loopback callers only; for trials)",
                 [](const LaunchSettings& s) {
                   return std::string(s.server.social.localIdentityProvider ? "local" : "none");
                 },
                 [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                   if (v != "none" && v != "local") return "needs none or local";
                   s.server.social.localIdentityProvider = v == "local";
                   return std::nullopt;
                 }});
    t.push_back(toggle(
        "identity-provider-open", "the local identity provider answers every address, not only loopback",
        [](LaunchSettings& s) -> bool& { return s.server.social.localIdentityForAnyAddress; }));
    t.push_back(path("id-token-key-set", "the identity provider's key set (JSON); none: the local provider's",
                     [](ServerConfig& c) -> std::filesystem::path& { return c.social.idTokenKeySet; }));
    t.push_back({"id-token-issuers", "LIST", "issuers an ID token may name",
                 [](const LaunchSettings& s) { return joinList(s.server.social.acceptedIssuers); },
                 [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                   auto list = splitList(v);
                   // A value of nothing but commas and spaces is an error too, so the list cannot
                   // be emptied by a setting.
                   if (list.empty()) return "needs at least one issuer";
                   s.server.social.acceptedIssuers = list;
                   return std::nullopt;
                 }});
    t.push_back(text("id-token-audience", "TEXT", "the audience ID tokens must name (the web client id)",
                     [](ServerConfig& c) -> std::string& { return c.social.webClientId; }));
    // The setter only checks the value and stores nothing, since there is one gateway to choose.
    t.push_back({"text-message-gateway", "outbox",
                 "where phone codes go: outbox (read with `admin sms-outbox`; no other gateway yet)",
                 [](const LaunchSettings&) { return std::string("outbox"); },
                 [](LaunchSettings&, const std::string& v) -> std::optional<std::string> {
                   if (v != "outbox") return "only outbox is available";
                   return std::nullopt;
                 }});

    t.push_back({"log-level", "LEVEL", "debug, info, warning or error",
                 [](const LaunchSettings& s) {
                   return std::string(
                       base::levelName(s.server.log ? s.server.log->level : base::LogLevel::Info));
                 },
                 [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                   auto level = parseLogLevel(v);
                   if (!level) return "needs debug, info, warning or error";
                   // Creates the log settings when there are none and otherwise changes only the
                   // level, so log-level and log-format can come in either order.
                   if (!s.server.log) s.server.log = LogSettings{};
                   s.server.log->level = *level;
                   return std::nullopt;
                 }});
    t.push_back({"log-format", "text|json", "one line per request and message, as text or as a JSON object",
                 [](const LaunchSettings& s) {
                   return std::string(s.server.log && s.server.log->format == LogFormat::Json ? "json"
                                                                                              : "text");
                 },
                 [](LaunchSettings& s, const std::string& v) -> std::optional<std::string> {
                   if (v != "text" && v != "json") return "needs text or json";
                   if (!s.server.log) s.server.log = LogSettings{};
                   s.server.log->format = v == "json" ? LogFormat::Json : LogFormat::Text;
                   return std::nullopt;
                 }});
    t.push_back(nested<std::size_t>(
        "log-queue-lines", "lines waiting for the log's thread; past it the oldest are dropped and counted",
        [](ServerConfig& c) -> std::size_t& {
          // The returned reference must point at something, so a missing log is filled in first;
          // when shown calls this, that happens to its copy.
          if (!c.log) c.log = LogSettings{};
          return c.log->queueLines;
        },
        16, 1'000'000));

    // Limits
    t.push_back(number("registrations-per-hour", "guest registrations per client address and hour (0: none)",
                       &ServerConfig::registrationsPerHourPerAddress, 0, 1'000'000));
    t.push_back(nested<int>(
        "sign-ins-per-hour", "sign-ins and local ID tokens per client address and hour (0: none)",
        [](ServerConfig& c) -> int& { return c.social.signInsPerHourPerAddress; }, 0, 1'000'000));
    t.push_back(nested<int>(
        "profile-lookups-per-minute", "profile lookups per account and minute (0: none)",
        [](ServerConfig& c) -> int& { return c.social.profileLookupsPerMinute; }, 0, 1'000'000));
    t.push_back(nested<int>(
        "wrong-gift-codes-per-hour", "refused gift codes per account and hour, then all refused",
        [](ServerConfig& c) -> int& { return c.social.wrongGiftCodesPerHour; }, 0, 1'000'000));
    t.push_back(nested<int>(
        "wrong-invite-codes-per-hour", "refused invite codes per account and hour, then all refused",
        [](ServerConfig& c) -> int& { return c.social.wrongInviteCodesPerHour; }, 0, 1'000'000));
    t.push_back(nested<int>(
        "wrong-codes-per-hour-per-address", "refused gift or invite codes per client address and hour",
        [](ServerConfig& c) -> int& { return c.social.wrongCodesPerHourPerAddress; }, 0, 1'000'000));
    t.push_back(number("uploads-per-minute", "progress uploads per account and minute (0: none); 503 past it",
                       &ServerConfig::uploadsPerMinutePerAccount, 0, 1'000'000));
    t.push_back(nested<int>(
        "restore-points", "restore points kept per account (the latest sign-in's always)",
        [](ServerConfig& c) -> int& { return c.history.maxRestorePoints; }, 1, 10'000));
    // The ceiling is 4 GiB, shifted as a 64-bit number because 1 << 32 does not fit an int.
    t.push_back(nested<std::int64_t>(
        "restore-point-bytes", "their documents' total size per account",
        [](ServerConfig& c) -> std::int64_t& { return c.history.maxRestorePointBytes; }, 1024,
        std::int64_t{1} << 32));
    t.push_back(nested<std::int64_t>(
        "token-lifetime", "seconds a bearer token lives after its last use (0: forever)",
        [](ServerConfig& c) -> std::int64_t& { return c.tokenLifetimeSeconds; }, 0,
        std::int64_t{10} * 365 * 86'400, "S"));
    t.push_back(nested<std::size_t>(
        "max-connections", "open connections in all; at it the oldest idle one closes",
        [](ServerConfig& c) -> std::size_t& { return c.maxConnections; }, 1, 1'000'000));
    t.push_back(nested<std::size_t>(
        "max-connections-per-address", "open connections per client address",
        [](ServerConfig& c) -> std::size_t& { return c.maxConnectionsPerAddress; }, 1, 1'000'000));
    // A smaller prefix puts more addresses into one count: with 64, addresses that differ only in
    // their last 64 bits share it.
    t.push_back(nested<int>(
        "ipv6-prefix-bits", "per-address limits count an IPv6 address by this prefix",
        [](ServerConfig& c) -> int& { return c.ipv6PrefixBits; }, 1, 128));
    // 0 is allowed here, unlike in the next row, whose builder starts at 1.
    t.push_back(nested<std::size_t>(
        "refusal-drain-bytes", "what a refused request may still send before the close",
        [](ServerConfig& c) -> std::size_t& { return c.refusalDrainBytes; }, 0, 1 << 30));
    t.push_back(
        milliseconds("refusal-drain-time", "how long a refused request's rest is read",
                     [](ServerConfig& c) -> std::chrono::milliseconds& { return c.refusalDrainTime; }));
    t.push_back(seconds(
        "postgresql-connect-timeout", "connecting to PostgreSQL, login included",
        [](ServerConfig& c) -> std::chrono::seconds& { return c.postgresql.connect; }, 2));
    t.push_back(
        milliseconds("postgresql-statement-timeout", "one PostgreSQL statement, then 503",
                     [](ServerConfig& c) -> std::chrono::milliseconds& { return c.postgresql.statement; }));
    t.push_back(seconds(
        "postgresql-keepalive-idle", "TCP keepalives on idle PostgreSQL connections",
        [](ServerConfig& c) -> std::chrono::seconds& { return c.postgresql.keepaliveIdle; }, 1));
    t.push_back(nested<std::int64_t>(
        "longest-run", "seconds of play a competition run may last (bounds its score)",
        [](ServerConfig& c) -> std::int64_t& { return c.competition.longestRunSeconds; }, 1, 86'400, "S"));
    t.push_back(nested<int>(
        "friend-adds-per-day", "friends an account may add per day",
        [](ServerConfig& c) -> int& { return c.social.friendAddsPerDay; }, 0, 1'000'000));
    t.push_back(nested<int>(
        "max-friends", "friends per account", [](ServerConfig& c) -> int& { return c.social.maxFriends; }, 0,
        1'000'000));
    t.push_back(nested<int>(
        "text-messages-per-number-per-account-per-day",
        "phone codes one account has sent to one number per day",
        [](ServerConfig& c) -> int& { return c.competition.phoneLimits.perNumberPerAccountPerDay; }, 0,
        1'000'000));
    t.push_back(nested<int>(
        "text-messages-per-number-per-day",
        "phone codes to one number per day from all accounts; past it only slowed",
        [](ServerConfig& c) -> int& { return c.competition.phoneLimits.perNumberPerDay; }, 0, 1'000'000));
    t.push_back(nested<std::int64_t>(
        "text-message-slowed-interval", "seconds between codes to a number past its daily ceiling",
        [](ServerConfig& c) -> std::int64_t& { return c.competition.phoneLimits.slowedSecondsPerNumber; }, 0,
        86'400, "S"));
    t.push_back(nested<int>(
        "text-messages-per-account-per-day", "phone codes one account asks for per day",
        [](ServerConfig& c) -> int& { return c.competition.phoneLimits.perAccountPerDay; }, 0, 1'000'000));
    t.push_back(nested<int>(
        "text-messages-per-address-per-day", "phone codes asked for from one client address per day",
        [](ServerConfig& c) -> int& { return c.competition.phoneLimits.perSourcePerDay; }, 0, 1'000'000));
    t.push_back(nested<std::int64_t>(
        "text-message-interval", "seconds between two codes to one number",
        [](ServerConfig& c) -> std::int64_t& { return c.competition.phoneLimits.secondsBetweenPerNumber; }, 0,
        86'400, "S"));
    // From 1 KiB to 64 MiB, the same range as max-document-bytes; the two are set apart, and no
    // setter compares them.
    t.push_back(nested<std::size_t>(
        "max-body-bytes", "request body (413 past it)",
        [](ServerConfig& c) -> std::size_t& { return c.maxBodyBytes; }, 1024, 64 << 20));
    t.push_back(nested<std::size_t>(
        "max-header-bytes", "request line and headers (431 past it)",
        [](ServerConfig& c) -> std::size_t& { return c.limits.maxHeaderBytes; }, 1024, 1 << 20));
    t.push_back(nested<std::size_t>(
        "max-document-bytes", "progress document (400 past it)",
        [](ServerConfig& c) -> std::size_t& { return c.documents.maxBytes; }, 1024, 64 << 20));
    t.push_back(milliseconds("idle-timeout", "a keep-alive connection's wait for its next request",
                             [](ServerConfig& c) -> std::chrono::milliseconds& { return c.idleTimeout; }));
    t.push_back(milliseconds(
        "handshake-timeout", "the TLS handshake",
        [](ServerConfig& c) -> std::chrono::milliseconds& { return c.limits.handshakeTimeout; }));
    t.push_back(
        milliseconds("write-timeout", "writing one answer",
                     [](ServerConfig& c) -> std::chrono::milliseconds& { return c.limits.writeTimeout; }));
    t.push_back(
        milliseconds("stop-grace", "how long a stop waits for the answers under way",
                     [](ServerConfig& c) -> std::chrono::milliseconds& { return c.limits.stopGrace; }));
    t.push_back(
        milliseconds("storage-busy-timeout", "waiting for SQLite's write lock before 503",
                     [](ServerConfig& c) -> std::chrono::milliseconds& { return c.storageBusyTimeout; }));
    // help and version ignore their text and only raise a flag for the caller; the remaining
    // settings are still read and can still fail.
    t.push_back({"help", "", "this list, then exit", [](const LaunchSettings&) { return std::string(); },
                 [](LaunchSettings& s, const std::string&) -> std::optional<std::string> {
                   s.help = true;
                   return std::nullopt;
                 }});
    t.push_back({"version", "", "the version, then exit", [](const LaunchSettings&) { return std::string(); },
                 [](LaunchSettings& s, const std::string&) -> std::optional<std::string> {
                   s.version = true;
                   return std::nullopt;
                 }});
    return t;
  }();
  return table;
}

// Older spellings kept working.
std::string canonical(const std::string& name) {
  // Applies to the command line and the settings file: --threads 4 is kept as io-threads, and an
  // error about its value names io-threads.
  if (name == "threads") return "io-threads";
  return name;
}

// Returns null for a name that has no row, bench-hello included. The pointer leads into the static
// table, so nobody has to free it.
const Option* find(const std::string& name) {
  auto wanted = canonical(name);
  for (const auto& option : options())
    if (option.name == wanted) return &option;
  return nullptr;
}

// tls-cert becomes VANDREL_SERVER_TLS_CERT. The mapping goes only this way, so readLaunchSettings
// compares a variable with the result for every row instead of turning it back.
std::string environmentName(const std::string& name) {
  std::string out = "VANDREL_SERVER_";
  for (char c : name)
    out.push_back(c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

// Every value from a source reaches its setter through here. from names that source, a file, a
// variable or a flag, and starts each error: --io-threads 0 gives "--io-threads: needs a whole
// number from 1 to 64".
std::optional<std::string> apply(LaunchSettings& settings, const std::string& name, const std::string& value,
                                 const std::string& from) {
  // Having no row in the table keeps this name out of the help, and the environment, which is
  // matched against the table, cannot set it.
  if (name == "bench-hello") {  // the load benchmark's baseline route; not for operators
    auto b = boolean(value);
    if (!b) return from + ": needs true or false";
    settings.server.benchHello = *b;
    return std::nullopt;
  }
  const Option* option = find(name);
  if (!option || !option->set || option->name == "config") return from + ": unknown setting " + name;
  if (auto error = option->set(settings, value)) return from + ": " + *error;
  return std::nullopt;
}

}  // namespace

// The starting point of readLaunchSettings and of the defaults that optionsHelp prints, so that
// the two agree.
LaunchSettings standaloneDefaults() {
  LaunchSettings s;
  s.server.seedFreshDataFolder = false;
  s.server.social.localIdentityProvider = false;
  s.server.log = LogSettings{};
  return s;
}

// Returns the settings or the text of the first error. A missing listen or data-dir is not an
// error here; listenGiven is there for the caller to look at. Option names are checked before any
// file is read, so an unknown option is reported even when the settings file is broken.
std::variant<LaunchSettings, std::string> readLaunchSettings(
    const std::vector<std::string>& args, const std::map<std::string, std::string>& environment) {
  LaunchSettings settings = standaloneDefaults();
  // The command line as (name, value) pairs, read first to find --config.
  std::vector<std::pair<std::string, std::string>> flags;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& arg = args[i];
    if (arg == "-h") {
      flags.emplace_back("help", "true");
      continue;
    }
    if (!arg.starts_with("--")) return "unexpected argument " + arg + " (see --help)";
    std::string name = arg.substr(2), value;
    // Only the first = divides name and value, so a value may contain more of them: --name=a=b has
    // the value a=b.
    auto equals = name.find('=');
    // Kept apart from value, because --database= gives an empty value on purpose and must not take
    // the next argument.
    bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const Option* option = find(name);
    bool isSwitch = name == "bench-hello" || (option && option->value.empty());
    // Past this check option is null only for bench-hello, which is a switch, so the error below
    // that reads option->value has a row to read.
    if (!option && name != "bench-hello") return "unknown option --" + name + " (see --help)";
    if (!inlineValue) {
      // A switch never takes the next argument: in "--maintenance false" the word false is then
      // refused as unexpected.
      if (isSwitch)
        value = "true";
      else if (i + 1 < args.size())
        value = args[++i];
      else
        return "--" + name + " needs " + option->value;
    }
    flags.emplace_back(canonical(name), value);
  }

  std::string configFile;
  if (auto it = environment.find("VANDREL_SERVER_CONFIG"); it != environment.end()) configFile = it->second;
  // The flag wins over the variable, and the last --config wins among several. An empty name means
  // no file, so --config= switches off a file named by the environment.
  for (const auto& [name, value] : flags)
    if (name == "config") configFile = value;
  if (!configFile.empty()) {
    auto file = readSettingsFile(configFile);
    if (auto* message = std::get_if<std::string>(&file)) return *message;
    for (const auto& [name, value] : std::get<std::map<std::string, std::string>>(file))
      if (auto error = apply(settings, name, value, configFile)) return *error;
  }
  for (const auto& [variable, value] : environment) {
    // VANDREL_SERVER_OPTIONS is the packaged unit's own: it goes on its command line.
    if (!variable.starts_with("VANDREL_SERVER_") || variable == "VANDREL_SERVER_CONFIG" ||
        variable == "VANDREL_SERVER_OPTIONS")
      continue;
    const Option* match = nullptr;
    for (const auto& option : options())
      if (environmentName(option.name) == variable) match = &option;
    // A variable with the prefix but no matching row stops the start-up reading, so a misspelt
    // setting does not go unnoticed.
    if (!match) return "unknown setting in the environment: " + variable;
    if (auto error = apply(settings, match->name, value, variable)) return *error;
  }
  // Applied last so that flags win. A flag given twice is applied twice, and the second value
  // stays.
  for (const auto& [name, value] : flags) {
    if (name == "config") continue;
    if (auto error = apply(settings, name, value, "--" + name)) return *error;
  }
  return settings;
}

std::string optionsHelp() {
  auto defaults = standaloneDefaults();
  std::string out =
      "usage: vandrel-server --listen HOST:PORT --data-dir DIR [OPTION...]\n"
      "       vandrel-server admin [--data-dir DIR] [--database URI] COMMAND [ARGUMENTS] (admin help)\n\n"
      "Each option may also come from the configuration file (the name without dashes in front;\n"
      "[tls] cert = ... is tls-cert) and the environment (VANDREL_SERVER_TLS_CERT); the command line\n"
      "wins over the environment, the environment over the file.\n\n";
  for (const auto& option : options()) {
    // "  --listen HOST:PORT" has 20 characters and is padded to 40, where the help text starts. A
    // head of 40 or more is not cut but followed by one space.
    std::string head = "  --" + option.name + (option.value.empty() ? "" : " " + option.value);
    if (head.size() < 40)
      head.resize(40, ' ');
    else
      head += " ";
    out += head + option.help;
    auto shown = option.shown(defaults);
    // help and version show an empty default and so get no brackets.
    if (!shown.empty()) out += " [" + shown + "]";
    out += "\n";
  }
  return out;
}

}  // namespace vandrel::server
