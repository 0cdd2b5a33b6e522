/*
 * Holds what the POP3 and SMTP clients share: server, encryption and login. Text bound for the
 * server is checked by IsSafeText before libcurl gets it.
 */
#include <cstring>
#include <string>

#include "helvar/api/CurlMail.h"

namespace Helvar {
namespace Network {

cUrlMail::cUrlMail(const char* plainScheme, const char* secureScheme)
    : plain_scheme_(plainScheme), secure_scheme_(secureScheme) {}

// A line end inside the text would finish the mail command early and start another. Null passes.
bool cUrlMail::IsSafeText(const char* text) { return !text || !std::strpbrk(text, "\r\n"); }

cUrl::Code cUrlMail::SetServer(const char* host, unsigned short port, SECURE::TYPE type) {
  if (!IsSafeText(host)) return CURLE_BAD_FUNCTION_ARGUMENT;
  if (type == SECURE::TLS) Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  std::string url = std::string(type == SECURE::SSL ? secure_scheme_ : plain_scheme_) + (host ? host : "");
  cUrl::Code code = Set(CURLOPT_URL, url.c_str());
  return code != CURLE_OK ? code : Set(CURLOPT_PORT, static_cast<long>(port));
}

cUrl::Code cUrlMail::SetAccount(const char* user, const char* password) {
  if (!IsSafeText(user) || !IsSafeText(password)) return CURLE_BAD_FUNCTION_ARGUMENT;
  cUrl::Code code = Set(CURLOPT_USERNAME, user);
  return code != CURLE_OK ? code : Set(CURLOPT_PASSWORD, password);
}

}  // namespace Network
}  // namespace Helvar
