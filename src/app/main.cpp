// vandrel: the windowed game, or with --headless its simulator twin.

#include <cstdio>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
  using namespace vandrel::app;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "vandrel: %s\n%s", error->c_str(), usageText().c_str());
    return 2;
  }
  Options options = std::get<Options>(std::move(parsed));
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (options.headless) return HeadlessRunner(std::move(options)).run();
  std::fprintf(stderr,
               "vandrel: this build has no window yet; run it with --headless (see --help)\n");
  return 1;
}
