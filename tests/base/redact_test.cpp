/*
 * Checks that tokens, authorization values, phone numbers and codes are replaced before a text
 * reaches a log, and that ordinary text comes through unchanged. The same rule is tested directly
 * on texts, through the request and response descriptions, and through a log sink.
 */
#include "base/redact.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.hpp"

using namespace vandrel::base;

TEST(Redact, TokensAndAuthorizationNeverSurvive) {
  // `out` is compared whole, so the text around a secret must survive too: quotes, the escaping of
  // JSON held inside a JSON string, and the fields that follow.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({"Token":"abc.def","code":"200"})", R"({"Token":"[redacted]","code":"200"})"},
      {R"({"id_token" : "eyJh\"x"})", R"({"id_token" : "[redacted]"})"},
      {R"({"data":"{\"Token\":\"s3cr3t\",\"Balls\":5}"})",
       R"({"data":"{\"Token\":\"[redacted]\",\"Balls\":5}"})"},
      {"Authorization: Bearer abc123\nlayer: 3", "Authorization: [redacted]\nlayer: 3"},
      {"{Authorization: Bearer abc123, layer: 3}", "{Authorization: [redacted], layer: 3}"},
      {"GET https://h/api/v1/x?token=abc&n=1", "GET https://h/api/v1/x?token=[redacted]&n=1"},
      {"curl: > bearer xyz789 sent", "curl: > bearer [redacted] sent"},
      {R"({"access_token": 'q'})", R"({"access_token": '[redacted]'})"},
      // Phone numbers and codes in the bodies the game sends with net.log_bodies on.
      {R"({"number":"09123456789"})", R"({"number":"[redacted]"})"},
      {R"({"number": 9123456789})", R"({"number": [redacted]})"},
      {R"({"phone_number":"+989123456789"})", R"({"phone_number":"[redacted]"})"},
      {R"({"code":"12345"})", R"({"code":"[redacted]"})"},
      {R"({"invite_code":"ABC234"})", R"({"invite_code":"[redacted]"})"},
      {R"({"data":"{\"code\":\"WELCOME\"}"})", R"({"data":"{\"code\":\"[redacted]\"}"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(redactSecrets(c.in), c.out) << c.in;
}

// Guards against redacting too much. A "code" of 200 stays, as a number or as text, though "12345"
// and "ABC234" are redacted elsewhere; "ErrorCode" stays because only part of its name matches,
// and a null token has nothing to hide.
TEST(Redact, OrdinaryTextIsLeftAlone) {
  for (const char* text : {"token received", "path /user/token/refresh", R"({"Token":null})",
                           "no secrets here: Balls=5", "ShowToken()", "", R"({"code":200,"data":[]})",
                           R"({"code":"200"})", R"({"LoadLevelNumber":5,"ErrorCode":"ABCDEF"})"})
    EXPECT_EQ(redactSecrets(text), text);
}

TEST(Redact, RequestsResponsesAndLogLinesCarryNoToken) {
  // The planted tokens all begin with "tok-", so one search finds a leak from the header or the
  // body. The layer and the name must remain, or an empty description would pass.
  std::string request = describeRequestForLog("POST", "https://game.example/api/v1/user/synchronize",
                                              {{"Authorization", "Bearer tok-111"}, {"layer", "3"}},
                                              R"({"Token":"tok-222","name":"Ali"})");
  EXPECT_EQ(request.find("tok-"), std::string::npos) << request;
  EXPECT_NE(request.find("layer: 3"), std::string::npos);
  EXPECT_NE(request.find("\"name\":\"Ali\""), std::string::npos);
  std::string response =
      describeResponseForLog(200, "https://game.example/api/v1/user", R"({"data":[{"token":"tok-333"}]})");
  EXPECT_EQ(response.find("tok-"), std::string::npos) << response;

  std::vector<std::string> lines;
  Log::setStderrEnabled(false);
  // The sink keeps the message as it receives it, so this shows that redaction happens before
  // sinks are called.
  int id = Log::addSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
  logInfo("net", R"(answer {"Token":"tok-444"} with Authorization: Bearer tok-555)");
  Log::removeSink(id);
  Log::setStderrEnabled(true);
  // Stops the test here if no line arrived, since the next line indexes the vector.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("tok-"), std::string::npos) << lines[0];
}
