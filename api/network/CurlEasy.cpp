/*
 * Wraps one libcurl easy handle and the options that different kinds of transfer share. The
 * constructor takes the handle from the function table that Curl() loads on demand and sets
 * certificate checks and time limits; callers then set options, run Perform and read results with
 * GetInfo. If libcurl cannot be had, the object still exists with a null handle, and Perform and
 * GetInfo answer CURLE_BAD_FUNCTION_ARGUMENT.
 */
#include "helvar/api/CurlEasy.h"

#include <mutex>
#include <string>

#include "network/CurlLibrary.h"
#include "network/DefaultCAFile.h"

namespace Helvar {
namespace Network {

namespace {
std::mutex ca_lock;
// Call with ca_lock held: the reference leads straight to the shared string.
std::string& DefaultCA() {
  static std::string path;
  return path;
}
}  // namespace

namespace {
CURL* NewHandle() {
  const CurlFunctions* curl = Curl();
  return curl ? curl->easy_init() : nullptr;
}
}  // namespace

cUrlEasy::cUrlEasy() : handle_(NewHandle()) {
  SetVerifyPeer(true);
  // Without bounds a server that accepts and then stays silent (no
  // greeting, no bytes) holds the caller forever.
  SetConnectTimeout(DEFAULT_CONNECT_TIMEOUT_MS);
  // Less than 1 byte per second for DEFAULT_STALL_SECONDS ends the transfer, so a slow one that
  // keeps moving goes on.
  Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  Set(CURLOPT_LOW_SPEED_TIME, DEFAULT_STALL_SECONDS);
}

cUrlEasy::~cUrlEasy() {
  // A non-null handle came from easy_init, so Curl() cannot be null here.
  if (handle_) Curl()->easy_cleanup(handle_);
}

cUrl::Code cUrlEasy::Perform() { return handle_ ? Curl()->easy_perform(handle_) : CURLE_BAD_FUNCTION_ARGUMENT; }

cUrl::Code cUrlEasy::SetOption(cUrl::Option option, long value) { return Set(option, value); }
cUrl::Code cUrlEasy::SetOption(cUrl::Option option, const char* value) { return Set(option, value); }

// easy_getinfo is variadic and converts nothing, so the pointer type must be the one libcurl
// expects for `info`; the four GetInfo overloads fix the possible types.
template <typename Value>
cUrl::Code cUrlEasy::Get(cUrl::Info info, Value* value) const {
  return handle_ ? Curl()->easy_getinfo(handle_, info, value) : CURLE_BAD_FUNCTION_ARGUMENT;
}

cUrl::Code cUrlEasy::GetInfo(cUrl::Info info, long* value) const { return Get(info, value); }
cUrl::Code cUrlEasy::GetInfo(cUrl::Info info, double* value) const { return Get(info, value); }
cUrl::Code cUrlEasy::GetInfo(cUrl::Info info, char** value) const { return Get(info, value); }
cUrl::Code cUrlEasy::GetInfo(cUrl::Info info, curl_slist** value) const { return Get(info, value); }

cUrl::Code cUrlEasy::EnableProgress(bool on) { return Set(CURLOPT_NOPROGRESS, on ? 0L : 1L); }
cUrl::Code cUrlEasy::EnableVerbose(bool on) { return Set(CURLOPT_VERBOSE, on ? 1L : 0L); }
cUrl::Code cUrlEasy::SetConnectTimeout(long milliseconds) { return Set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds); }
cUrl::Code cUrlEasy::SetTransferTimeout(long milliseconds) { return Set(CURLOPT_TIMEOUT_MS, milliseconds); }

// Switches the chain check and the host name check together; 2 asks that the certificate name the
// host.
cUrl::Code cUrlEasy::SetVerifyPeer(bool on) {
  cUrl::Code code = Set(CURLOPT_SSL_VERIFYPEER, on ? 1L : 0L);
  return code != CURLE_OK ? code : Set(CURLOPT_SSL_VERIFYHOST, on ? 2L : 0L);
}

cUrl::Code cUrlEasy::SetCAFile(const char* path) { return Set(CURLOPT_CAINFO, path); }

cUrl::Code cUrlEasy::Initial() { return CurlSetupCode(); }

cUrlEasy::SetFunction cUrlEasy::Setter() {
  const CurlFunctions* curl = Curl();
  return curl ? curl->easy_setopt : nullptr;
}

const char* cUrlEasy::GetErrorMessage(int code) {
  const CurlFunctions* curl = Curl();
  return curl ? curl->easy_strerror(static_cast<CURLcode>(code)) : "Unknown error";
}

void cUrlEasy::SetDefaultCAFile(const char* path) {
  std::lock_guard<std::mutex> hold(ca_lock);
  DefaultCA() = path ? path : "";
}

std::string DefaultCAFile() {
  std::lock_guard<std::mutex> hold(ca_lock);
  // Returns a copy made under the lock, so a later SetDefaultCAFile cannot change it in the
  // caller's hands.
  return DefaultCA();
}

}  // namespace Network
}  // namespace Helvar
