#pragma once
// The version of the game and its server: CMake's project version, and the git commit when built
// from a checkout.

#include <string>
#include <string_view>

namespace vandrel::base {

std::string_view versionNumber();  // "0.1.0"
std::string_view buildCommit();    // abbreviated hash, or empty outside a checkout

// "vandrel 0.1.0 (commit 0123456789ab)", the first line of --version.
std::string versionLine(std::string_view program);

}  // namespace vandrel::base
