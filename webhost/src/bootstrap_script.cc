// A small stand-in until the library modules are embedded: it gives the
// process object a plain emit and answers { process }.
#include "src/bootstrap_script.h"

const CefString& BootstrapScript() {
  static const CefString script(
      "(function(process) {\n"
      "  'use strict';\n"
      "  process.emit = function(type) {\n"
      "    var listener = process._events[type];\n"
      "    if (typeof listener !== 'function') return false;\n"
      "    listener.apply(process, Array.prototype.slice.call(arguments, 1));\n"
      "    return true;\n"
      "  };\n"
      "  process.on = function(type, listener) {\n"
      "    process._events[type] = listener;\n"
      "    return process;\n"
      "  };\n"
      "  return { process: process };\n"
      "})\n"
      "//@ sourceURL=cv.js");
  return script;
}
