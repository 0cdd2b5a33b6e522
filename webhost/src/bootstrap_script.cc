/*
 * Turns the embedded bootstrap text into one CefString, built on first use.
 */
#include "src/bootstrap_script.h"

#include "natives/bootstrap_source.h"

#include <string>

const CefString& BootstrapScript() {
  static const CefString script(std::string(kBootstrapSource, kBootstrapSourceLength));
  return script;
}
