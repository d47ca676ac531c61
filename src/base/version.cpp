/*
 * Both texts are fixed at compile time: the number is a macro, and the commit is a file included
 * inside a return statement.
 */
#include "base/version.hpp"

namespace vandrel::base {

std::string_view versionNumber() {
  return VANDREL_VERSION;
}

std::string_view buildCommit() {
  return
#include VANDREL_COMMIT_FILE
      ;
}

std::string versionLine(std::string_view program) {
  std::string line = std::string(program) + " " + std::string(versionNumber());
  if (!buildCommit().empty()) line += " (commit " + std::string(buildCommit()) + ")";
  return line;
}

}  // namespace vandrel::base
