/*
 * Builds a page's window out of script: a function expression is evaluated in the page's context
 * and called with an object of native functions. It defines timers, console, document and location
 * on the global object, keeps the listener lists in closures, and answers a function that the host
 * later asks for the calls delivering an event. All the natives go to one handler, which tells
 * them apart by name.
 */
#include "host/window_script.h"

// String callbacks run through an indirect eval, so in global scope. A delay that is negative or
// not a number becomes 0. Adding the same listener twice stores it once. eventCalls copies the
// lists, so listeners added or removed during delivery do not change the calls already handed out,
// and it reads on<type> at that moment, so the last handler assigned counts. It also moves
// document.readyState on, before any listener runs.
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

  // Listener lists of the window and the document, by event type.
  function makeTarget(target) {
    var byType = Object.create(null);
    target.addEventListener = function(type, listener) {
      var list = byType[type] || (byType[type] = []);
      if (typeof listener === 'function' && list.indexOf(listener) < 0) list.push(listener);
    };
    target.removeEventListener = function(type, listener) {
      var list = byType[type] || [];
      var at = list.indexOf(listener);
      if (at >= 0) list.splice(at, 1);
    };
    return function(type) { return (byType[type] || []).slice(); };
  }
  var document = { title: native.title, readyState: 'loading' };
  var windowListeners = makeTarget(global);
  var documentListeners = makeTarget(document);
  global.onload = null;
  global.onunload = null;
  global.document = document;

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

  // The calls that deliver one event, in a browser's order: the document's
  // listeners and then the window's (DOMContentLoaded reaches both), the
  // on<type> handler last.
  function calls(target, listeners, event) {
    return listeners.map(function(listener) {
      return function() { listener.call(target, event); };
    });
  }
  return function eventCalls(type) {
    var event = { type: type, target: type === 'DOMContentLoaded' ? document : global };
    if (type === 'DOMContentLoaded') document.readyState = 'interactive';
    if (type === 'load') document.readyState = 'complete';
    var all = type === 'DOMContentLoaded' ? calls(document, documentListeners(type), event) : [];
    var own = windowListeners(type);
    var handler = global['on' + type];
    if (type !== 'DOMContentLoaded' && typeof handler === 'function') own.push(handler);
    return all.concat(calls(global, own, event));
  };
}))js";

CefRefPtr<CefV8Value> InstallWindowScript(CefRefPtr<CefV8Context> context,
                                          CefRefPtr<CefV8Handler> natives, const std::string& url,
                                          const std::string& title) {
  // Creating objects and functions needs an entered context; the Exit below has to match on the
  // failing path too.
  context->Enter();
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr);
  for (const char* name : {"setTimer", "clearTimer", "print", "close", "navigate"})
    object->SetValue(name, CefV8Value::CreateFunction(name, natives), V8_PROPERTY_ATTRIBUTE_NONE);
  // Read-only, because location and reload() go on reading native.url for as long as the page
  // lives.
  object->SetValue("url", CefV8Value::CreateString(url), V8_PROPERTY_ATTRIBUTE_READONLY);
  object->SetValue("title", CefV8Value::CreateString(title), V8_PROPERTY_ATTRIBUTE_READONLY);
  CefRefPtr<CefV8Value> builder;
  CefRefPtr<CefV8Exception> exception;
  CefRefPtr<CefV8Value> event_calls;
  // The global object is passed as this because the script is strict: it takes its global from
  // this, which strict code does not fill in by itself. If evaluation fails, event_calls stays
  // null and DispatchEvent delivers nothing to the page.
  if (context->Eval(kWindowScript, builder, exception))
    event_calls = builder->ExecuteFunction(context->GetGlobal(), {object});
  context->Exit();
  return event_calls;
}
