/*
 * Loads libcurl at run time, fills a table with its functions and does its process-wide set-up
 * once. Curl() and CurlSetupCode() both go through a single guarded call of Load, whose outcome
 * stays in one static record for the rest of the process. A failed load is logged and not tried
 * again.
 */
#include "network/CurlLibrary.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "helvar/Log.h"
#include "platform/Names.h"
#include "platform/module/ModuleFile.h"

namespace Helvar {
namespace Network {
namespace {

struct Loaded {
  CurlFunctions functions{};
  void (*global_cleanup)() = nullptr;
  // Stays at this value until global_init has run, so a table that is only partly filled is never
  // handed out by Curl().
  CURLcode setup = CURLE_FAILED_INIT;
};

Loaded& TheLibrary() {
  static Loaded loaded;
  return loaded;
}

// Stores the symbol's address even when it is null; the caller must go by the result.
template <typename Function>
bool Bind(void* module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(hlv::platform::ModuleSymbol(module, name));
  return function != nullptr;
}

void Warn(const std::string& why) {
  Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Network requests fail: %S.", why.c_str());
}

// Registered after libcurl's own set-up (and OpenSSL's exit handler), so
// that it runs before either library is finalised.
void TearDown() { TheLibrary().global_cleanup(); }

void Load() {
  // Load must reach the record this way: calling Curl() from here would enter call_once again and
  // deadlock.
  Loaded& loaded = TheLibrary();
  std::string error;
  void* module = hlv::platform::OpenModule(hlv::platform::names::kCurlLibrary, error);
  if (!module) return Warn(error);
  CurlFunctions& f = loaded.functions;
  CURLcode (*global_init)(long) = nullptr;
  // The chain stops at the first missing symbol, leaving the later pointers null.
  const bool bound = Bind(module, "curl_global_init", global_init) &&
                     Bind(module, "curl_global_cleanup", loaded.global_cleanup) &&
                     Bind(module, "curl_easy_init", f.easy_init) && Bind(module, "curl_easy_cleanup", f.easy_cleanup) &&
                     Bind(module, "curl_easy_perform", f.easy_perform) &&
                     Bind(module, "curl_easy_setopt", f.easy_setopt) &&
                     Bind(module, "curl_easy_getinfo", f.easy_getinfo) &&
                     Bind(module, "curl_easy_strerror", f.easy_strerror) &&
                     Bind(module, "curl_slist_append", f.slist_append) &&
                     Bind(module, "curl_slist_free_all", f.slist_free_all);
  const std::string name = hlv::platform::names::kCurlLibrary;
  if (!bound) return Warn(name + " lacks a function of the easy interface");
  loaded.setup = global_init(CURL_GLOBAL_ALL);
  if (loaded.setup != CURLE_OK) return Warn(name + " cannot be set up: " + f.easy_strerror(loaded.setup));
  // Registered only after a successful set-up, so the clean-up has a matching global_init and a
  // bound pointer.
  std::atexit(&TearDown);
}

std::once_flag loading;

}  // namespace

const CurlFunctions* Curl() {
  std::call_once(loading, &Load);
  const Loaded& loaded = TheLibrary();
  return loaded.setup == CURLE_OK ? &loaded.functions : nullptr;
}

CURLcode CurlSetupCode() {
  // Makes sure that loading has been tried before the result is read.
  Curl();
  return TheLibrary().setup;
}

}  // namespace Network
}  // namespace Helvar
