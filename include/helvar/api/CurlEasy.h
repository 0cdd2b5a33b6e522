#pragma once
// libcurl's easy interface for plug-ins and the updater. Every handle checks
// the peer's certificate and host name unless SetVerifyPeer(false) says not
// to. A handle is used by one thread at a time.
#include <curl/curl.h>

#include "helvar/api/hlv1api_export.h"

namespace Helvar {
namespace Network {

namespace cUrl {
// libcurl's own numbers, passed through unchanged.
typedef CURLcode Code;
typedef CURLoption Option;
typedef CURLINFO Info;
}  // namespace cUrl

class HLV1API_EXPORT cUrlEasy {
 public:
  // A new handle gives up on a connection (a mail server's greeting
  // included) after DEFAULT_CONNECT_TIMEOUT_MS, and on a transfer that
  // moved no byte for DEFAULT_STALL_SECONDS (CURLE_OPERATION_TIMEDOUT).
  // SetConnectTimeout and SetOption(CURLOPT_LOW_SPEED_TIME, ...) change them.
  static constexpr long DEFAULT_CONNECT_TIMEOUT_MS = 10000;
  static constexpr long DEFAULT_STALL_SECONDS = 30;

  // The handle stays null when libcurl cannot make one; every call then
  // answers CURLE_BAD_FUNCTION_ARGUMENT.
  cUrlEasy();
  virtual ~cUrlEasy();
  // One object owns one handle: copies would clean it up twice.
  cUrlEasy(const cUrlEasy&) = delete;
  cUrlEasy& operator=(const cUrlEasy&) = delete;

  bool IsOk() const { return handle_ != nullptr; }
  // Owned by this object.
  CURL* GetHandle() const { return handle_; }

  cUrl::Code Perform();
  cUrl::Code SetOption(cUrl::Option option, long value);
  cUrl::Code SetOption(cUrl::Option option, const char* value);
  cUrl::Code GetInfo(cUrl::Info info, long* value) const;
  cUrl::Code GetInfo(cUrl::Info info, double* value) const;
  cUrl::Code GetInfo(cUrl::Info info, char** value) const;
  cUrl::Code GetInfo(cUrl::Info info, curl_slist** value) const;

  cUrl::Code EnableProgress(bool on);
  cUrl::Code EnableVerbose(bool on);
  cUrl::Code SetConnectTimeout(long milliseconds);
  cUrl::Code SetTransferTimeout(long milliseconds);
  // True (the default) checks the certificate chain and the host name;
  // false turns both off.
  cUrl::Code SetVerifyPeer(bool on);
  // A PEM bundle this handle trusts instead of the system's.
  cUrl::Code SetCAFile(const char* path);

  // Loads libcurl and runs its process-wide set-up, once per process (the
  // first handle does it; the tear-down runs at exit); the set-up's result,
  // CURLE_FAILED_INIT when libcurl cannot be loaded.
  static cUrl::Code Initial();
  // libcurl's text for a code; "Unknown error" for numbers it does not know.
  static const char* GetErrorMessage(int code);

  // Tests only: the bundle that the handles the library makes for itself
  // (DownloadXmlDocument) trust; null or empty returns to the system's.
  static void SetDefaultCAFile(const char* path);

 protected:
  // Every setter's checks in one place: a null handle gives
  // CURLE_BAD_FUNCTION_ARGUMENT.
  template <typename Value>
  cUrl::Code Set(cUrl::Option option, Value value) {
    return handle_ ? Setter()(handle_, option, value) : CURLE_BAD_FUNCTION_ARGUMENT;
  }

 private:
  typedef CURLcode (*SetFunction)(CURL*, CURLoption, ...);
  // libcurl's curl_easy_setopt; null only when no handle can exist.
  static SetFunction Setter();
  template <typename Value>
  cUrl::Code Get(cUrl::Info info, Value* value) const;

  CURL* handle_;
};

}  // namespace Network
}  // namespace Helvar
