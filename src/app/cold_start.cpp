#include "app/cold_start.hpp"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace vandrel::app {

std::optional<double> secondsSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program's name comes in parentheses and may hold spaces: count fields after the last ')'.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long startTicks = 0;
  // Field 3 (the state) is the first after the name; the start time is field 22.
  for (int index = 3; index <= 22 && fields >> field; ++index)
    if (index == 22) std::from_chars(field.data(), field.data() + field.size(), startTicks);
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  timespec now{};
  if (startTicks == 0 || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
    return std::nullopt;
  const double sinceBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return sinceBoot - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}

}  // namespace vandrel::app
