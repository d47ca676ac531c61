// Feeds mutated server answers to every handler family of the server client (registration, the
// account fetch, the invite-code fetch, the upload, the download, the sign-in exchange, the name
// change and the progress choice) and checks that none crashes:
// run it under the sanitizer build. Answers start from well-formed ones and are mutated by
// structure (a member removed, a value of another type or at a limit, the code changed) and by
// bytes (truncated, bytes flipped or inserted).
//
//   answer_fuzz [--answers N] [--seed S]     (default 1,000,000 answers, seed 1)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/net/account_flows.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/progress_snapshot.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/prefs.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"

using namespace vandrel;
using nlohmann::json;

namespace {

struct Family {
  const char* name;
  json seed;
  std::function<void()> operation;
  long count = 0;
};

json pickReplacement(std::mt19937_64& rng) {
  switch (rng() % 12) {
    case 0:
      return nullptr;
    case 1:
      return true;
    case 2:
      return 0;
    case 3:
      return -1;
    case 4:
      return 2147483648LL;
    case 5:
      return 40000;
    case 6:
      return 1.5;
    case 7:
      return "";
    case 8:
      return "503";
    case 9:
      return json::array();
    case 10:
      return json::object();
    default:
      return std::string(static_cast<std::size_t>(rng() % 300), 'x');
  }
}

// A random node of the document (the root included).
json* randomNode(json& root, std::mt19937_64& rng) {
  json* at = &root;
  while ((at->is_object() || at->is_array()) && !at->empty() && rng() % 3 != 0) {
    auto it = at->begin();
    std::advance(it, static_cast<long>(rng() % at->size()));
    at = &*it;
  }
  return at;
}

void mutateStructure(json& doc, std::mt19937_64& rng) {
  for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
    json* node = randomNode(doc, rng);
    switch (rng() % 4) {
      case 0:
        if (node->is_object() && !node->empty()) {
          auto it = node->begin();
          std::advance(it, static_cast<long>(rng() % node->size()));
          node->erase(it);
          break;
        }
        [[fallthrough]];
      case 1:
        *node = pickReplacement(rng);
        break;
      case 2:
        if (doc.is_object()) doc["code"] = pickReplacement(rng);
        break;
      default:
        // The progress document travels as a text inside the answer: mutate it inside.
        if (doc.is_object() && doc.contains("data") && doc["data"].is_array() && !doc["data"].empty() &&
            doc["data"][0].is_object() && doc["data"][0].contains("profile") &&
            doc["data"][0]["profile"].is_object() && doc["data"][0]["profile"].contains("data") &&
            doc["data"][0]["profile"]["data"].is_string()) {
          json inner = json::parse(doc["data"][0]["profile"]["data"].get<std::string>(), nullptr, false);
          if (!inner.is_discarded()) {
            *randomNode(inner, rng) = pickReplacement(rng);
            doc["data"][0]["profile"]["data"] = inner.dump();
          }
        }
    }
  }
}

void mutateBytes(std::string& body, std::mt19937_64& rng) {
  switch (rng() % 3) {
    case 0:
      body.resize(body.empty() ? 0 : rng() % body.size());
      break;
    case 1:
      for (int n = 1 + static_cast<int>(rng() % 8); n > 0 && !body.empty(); --n)
        body[rng() % body.size()] = static_cast<char>(rng() % 256);
      break;
    default:
      body.insert(body.empty() ? 0 : rng() % body.size(),
                  std::string(1 + rng() % 4, static_cast<char>(rng() % 256)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  long answers = 1'000'000;
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--answers")) answers = std::atol(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  base::Log::setStderrEnabled(false);
  std::mt19937_64 rng(seed);

  engine::World world;
  auto& http = dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  auto& holder = world.create("gamemanager");
  auto& gm = holder.add<game::gamemanager>();
  auto& net = holder.addChild("NetHandler").add<game::net::NetHandler>();
  std::string body;
  long status = 200;
  bool transport = false;
  http.setScript([&](const platform::HttpRequest&) {
    return transport ? platform::HttpResponse{0, {}, "fuzz"} : platform::HttpResponse{status, body, {}};
  });
  world.tick(1.0 / 60);  // the first frame

  const std::string document = game::net::progressDocument(gm).dump();
  const json user = {
      {"code", 200},
      {"data",
       {{{"id", 5},
         {"username", "p5"},
         {"email", nullptr},
         {"profile", {{"display_name", "Ali"}, {"invite_code", "ABC234"}, {"data", document}}}}}}};
  auto call = [&net](void (game::net::NetHandler::*op)()) { return [&net, op] { (net.*op)(); }; };
  std::vector<Family> families = {
      {"registration", {{"code", 201}, {"data", {{{"token", "t0"}}}}}, call(&game::net::NetHandler::gust)},
      {"account fetch", user, call(&game::net::NetHandler::UserName)},
      {"invite code", user, call(&game::net::NetHandler::InviteCode)},
      {"upload", {{"code", 200}, {"data", json::array()}}, call(&game::net::NetHandler::setGameData)},
      {"download", user, call(&game::net::NetHandler::getGameData)},
      {"sign-in",
       {{"code", 200}, {"data", {{{"token", "t1"}, {"is_first_time", false}}}}},
       [&net] { game::net::Register(net, "id-token"); }},
      {"name change",
       {{"code", 200}, {"data", {{{"display_name", "Ali"}}}}},
       [&net] { game::net::UpdateProfileBtn(net, "Ali"); }},
      {"choice", user, [&net] { game::net::user_best_level(net); }},
  };

  const auto began = std::chrono::steady_clock::now();
  for (long i = 0; i < answers; ++i) {
    Family& f = families[rng() % families.size()];
    ++f.count;
    json doc = f.seed;
    mutateStructure(doc, rng);
    body = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    if (rng() % 4 == 0) mutateBytes(body, rng);
    const long statuses[] = {200, 201, 401, 404, 500, 503};
    status = statuses[rng() % 6];
    transport = rng() % 50 == 0;
    game::Prefs(world).set(game::keys::gust_faild, "false");
    f.operation();
    world.services().pump();
    // Answers that lead to more requests (a registration's follow-ups) are drained with
    // transport failures, so no chain grows without end.
    if (http.inFlight() > 0) {
      transport = true;
      for (int k = 0; k < 8 && http.inFlight() > 0; ++k) world.services().pump();
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  for (const Family& f : families) std::printf("%-14s %ld answers\n", f.name, f.count);
  std::printf("answer_fuzz: %ld mutated answers in %.1f s (seed %llu), no crash\n", answers, seconds,
              static_cast<unsigned long long>(seed));
  return 0;
}
