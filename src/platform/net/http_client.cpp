#include "platform/net/http_client.hpp"

namespace vandrel::platform {

std::string answerTooLarge(std::size_t maxBodyBytes) {
  return "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
}

}  // namespace vandrel::platform
