/*
 * Passes an uncaught exception's type and text to a logger, then aborts. Installing stores the
 * logger before the handler is set, so OnTerminate finds it; removing goes the other way round.
 * Until an install, g_installed keeps removing and reasserting from doing anything.
 */
#include "platform/crash/Terminate.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

namespace hlv::platform::crash {

namespace {

std::atomic<TerminateLogger> g_logger{nullptr};
std::terminate_handler g_previous = nullptr;
bool g_installed = false;

std::string CurrentExceptionType() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return "<none>";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  // The name is copied before the buffer is freed; when demangling fails, the mangled name is
  // used.
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type->name();
  std::free(demangled);
  return name;
}

std::string CurrentExceptionText() {
  std::exception_ptr current = std::current_exception();
  if (!current) return {};
  try {
    // Rethrowing gives access to what(); exceptions not derived from std::exception yield an empty
    // text.
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

[[noreturn]] void OnTerminate() {
  if (TerminateLogger logger = g_logger.load()) {
    const std::string type = CurrentExceptionType();
    const std::string what = CurrentExceptionText();
    logger(type.c_str(), what.c_str());
  }
  std::abort();
}

}  // namespace

void InstallTerminateHandler(TerminateLogger logger) {
  g_logger.store(logger);
  std::terminate_handler previous = std::set_terminate(OnTerminate);
  // A repeated install may get OnTerminate itself back, so only the first result is kept.
  if (!g_installed) g_previous = previous;
  g_installed = true;
}

void RemoveTerminateHandler() {
  if (!g_installed) return;
  std::set_terminate(g_previous);
  g_logger.store(nullptr);
  g_installed = false;
}

void ReassertTerminateHandler() {
  if (g_installed) std::set_terminate(OnTerminate);
}

}  // namespace hlv::platform::crash
