#pragma once
// A game server started in-process on 127.0.0.1 on a free port with a data folder of its own,
// and a client that trusts only that folder's CA.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/game_server.hpp"
#include "server/https_client.hpp"
#include "server/test_database.hpp"

namespace vandrel::server::test {

// A progress document the client's download applies completely.
nlohmann::ordered_json validDocument();

class ServerTest : public ::testing::Test {
 protected:
  ServerTest();
  ~ServerTest() override;

  // Starts (or restarts, on the same data folder) the server with `config`.
  void startServer(ServerConfig config);
  ServerConfig defaultConfig() const;

  Answer get(const std::string& path, const std::string& token);
  Answer post(const std::string& path, const std::string& token, const std::string& body);
  Answer postWithoutHeaders(const std::string& path);
  // A new guest's token.
  std::string registerGuest();
  nlohmann::json account(const std::string& token);
  Answer upload(const std::string& token, const std::string& documentText);
  // Straight on the server's database, whichever engine, for what the API does not show or
  // change: runs the statements and gives the first value of the last one's first row.
  std::string sql(const std::string& statements);

  std::filesystem::path dataDir_;
  TestDatabase database_;  // before the server, which must stop before its database goes
  std::unique_ptr<GameServer> server_;
  std::unique_ptr<HttpsClient> client_;
};

}  // namespace vandrel::server::test
