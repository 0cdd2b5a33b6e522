#include "host/window_script.h"

const char kWindowScript[] = R"js((function(native) {
  'use strict';
  var global = this;
  var slice = Array.prototype.slice;

  function makeTimer(repeat) {
    return function(callback, delay) {
      var args = slice.call(arguments, 2);
      if (typeof callback !== 'function') {
        var code = String(callback);
        callback = function() { (0, eval)(code); };
      }
      return native.setTimer(function() { callback.apply(global, args); },
                             Math.max(0, Number(delay) || 0), repeat);
    };
  }
  function clearTimer(id) { native.clearTimer(Number(id) | 0); }
  global.setTimeout = makeTimer(false);
  global.setInterval = makeTimer(true);
  global.clearTimeout = clearTimer;
  global.clearInterval = clearTimer;

  function describe(value) {
    if (typeof value === 'string') return value;
    if (value !== null && typeof value === 'object' && !(value instanceof Error)) {
      try { return JSON.stringify(value); } catch (e) { /* cyclic: fall through */ }
    }
    return String(value);
  }
  function printer(stream) {
    return function() { native.print(stream, slice.call(arguments).map(describe).join(' ')); };
  }
  global.console = {
    log: printer(1), info: printer(1), debug: printer(1),
    warn: printer(2), error: printer(2)
  };

  var listeners = [];
  global.addEventListener = function(type, listener) {
    if (type === 'unload' && typeof listener === 'function' && listeners.indexOf(listener) < 0)
      listeners.push(listener);
  };
  global.removeEventListener = function(type, listener) {
    var at = listeners.indexOf(listener);
    if (type === 'unload' && at >= 0) listeners.splice(at, 1);
  };
  global.onunload = null;

  global.document = { title: native.title };

  function navigate(url) { native.navigate(String(url)); }
  var location = {
    assign: navigate,
    replace: navigate,
    reload: function() { navigate(native.url); },
    toString: function() { return native.url; }
  };
  Object.defineProperty(location, 'href', {
    get: function() { return native.url; }, set: navigate, enumerable: true
  });
  Object.defineProperty(global, 'location', {
    get: function() { return location; }, set: navigate, enumerable: true
  });

  global.window = global;
  global.self = global;
  global.close = function() { native.close(); };

  return function unloadListeners() {
    var all = listeners.slice();
    if (typeof global.onunload === 'function') all.push(global.onunload);
    return all;
  };
}))js";

CefRefPtr<CefV8Value> InstallWindowScript(CefRefPtr<CefV8Context> context,
                                          CefRefPtr<CefV8Handler> natives, const std::string& url,
                                          const std::string& title) {
  context->Enter();
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr);
  for (const char* name : {"setTimer", "clearTimer", "print", "close", "navigate"})
    object->SetValue(name, CefV8Value::CreateFunction(name, natives), V8_PROPERTY_ATTRIBUTE_NONE);
  object->SetValue("url", CefV8Value::CreateString(url), V8_PROPERTY_ATTRIBUTE_READONLY);
  object->SetValue("title", CefV8Value::CreateString(title), V8_PROPERTY_ATTRIBUTE_READONLY);
  CefRefPtr<CefV8Value> builder;
  CefRefPtr<CefV8Exception> exception;
  CefRefPtr<CefV8Value> unload_listeners;
  if (context->Eval(kWindowScript, builder, exception))
    unload_listeners = builder->ExecuteFunction(context->GetGlobal(), {object});
  context->Exit();
  return unload_listeners;
}
