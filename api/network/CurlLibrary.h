#pragma once
// libcurl, loaded at the first handle rather than with the API library: a
// program that makes no request never maps it, nor the TLS, Kerberos, LDAP
// and SSH libraries behind it (a quarter of the launcher's libraries).
#include <curl/curl.h>

namespace Helvar {
namespace Network {

struct CurlFunctions {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

// libcurl with its process-wide set-up done, or null when it cannot be
// loaded or set up (said once in the log). Loaded once by whichever thread
// asks first and kept; the set-up is undone at exit.
const CurlFunctions* Curl();
// The set-up's result; CURLE_FAILED_INIT when libcurl did not load.
CURLcode CurlSetupCode();

}  // namespace Network
}  // namespace Helvar
