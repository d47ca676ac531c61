#pragma once
// The standalone server's settings from three places, each over the one before: a configuration
// file (--config FILE, TOML or JSON), the environment (VANDREL_SERVER_NAME for --name, dashes as
// underscores), then the command line. One table of options serves all three and --help.

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "server/config.hpp"

namespace vandrel::server {

struct LaunchSettings {
  ServerConfig server;
  bool listenGiven = false;
  bool help = false;
  bool version = false;
};

// The standalone defaults: no demo data, no local identity provider, the queued log.
LaunchSettings standaloneDefaults();

// `args` without the program name; `environment` as NAME -> value. The text says what is wrong.
std::variant<LaunchSettings, std::string> readLaunchSettings(
    const std::vector<std::string>& args, const std::map<std::string, std::string>& environment);

// Every option with its default, for --help.
std::string optionsHelp();

// A file's settings as option name -> value text (tables flattened with dashes: [tls] cert ->
// tls-cert; arrays joined with commas). TOML unless the name ends in .json.
std::variant<std::map<std::string, std::string>, std::string> readSettingsFile(const std::string& path);

}  // namespace vandrel::server
