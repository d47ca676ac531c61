/*
 * Words the transport failure for an answer body over the size cap.
 */
#include "platform/net/http_client.hpp"

namespace vandrel::platform {

std::string answerTooLarge(std::size_t maxAnswerBytes) {
  return "the answer is larger than " + std::to_string(maxAnswerBytes) + " bytes";
}

}  // namespace vandrel::platform
