#pragma once
// Certificates an operator would bring: a CA of the test's own and server certificates it signs
// for DNS names, written as PEM files. Nothing here comes from the server's local CA.

#include <filesystem>
#include <string>

namespace vandrel::server::test {

struct OutsideCa {
  std::filesystem::path certificate;  // what a client trusts
  std::filesystem::path key;
};

// A CA named `name`, valid a day, in DIR/NAME-ca.pem and DIR/NAME-ca.key.
OutsideCa makeOutsideCa(const std::filesystem::path& dir, const std::string& name);

struct ServerPair {
  std::filesystem::path chain;  // the certificate, then the CA's
  std::filesystem::path key;
};

// A server certificate for `dnsName` signed by `ca`, valid from now + fromSeconds to now +
// untilSeconds (negative: already expired); `file` names the pair's files in DIR.
ServerPair makeServerPair(const std::filesystem::path& dir, const std::string& file, const OutsideCa& ca,
                          const std::string& dnsName, long fromSeconds = -60, long untilSeconds = 86'400);

}  // namespace vandrel::server::test
