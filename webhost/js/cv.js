// The bootstrap: init() evaluates this text in a page and calls the
// resulting function with the page's global object as this and the process
// object as argument. It sets up a module system over the embedded library
// modules, completes the process object and answers the page's cvjs object.
//
// Library and page modules are compiled by direct eval in here: they see
// this function's variables (`process` among them) and, as this function is
// strict, run in strict mode.
(function(process) {
  'use strict';
  var global = this;
  console.log('Initializing Corvane...');
  global.global = global;
  // The library looks for the process on the global object: its
  // deprecation wrappers would otherwise call themselves without end.
  global.process = process;

  var natives = process.binding('natives');
  var hasOwn = Function.prototype.call.bind(Object.prototype.hasOwnProperty);

  // What the contextify binding would offer: scripts of this context only.
  function sourceUrlOf(url) {
    if (hasOwn(natives, url.slice(0, -3))) return url;
    url = url.replace(/\\/g, '/');
    if (url.charAt(0) !== '/') url = '/' + url;
    return encodeURI('file://' + url);
  }

  function contextifyScript(code, options) {
    if (!(this instanceof contextifyScript))
      throw new Error('Must call vm.Script as a constructor.');
    var url;
    if (typeof options === 'object' && options !== null) {
      if (options.lineOffset !== undefined && options.lineOffset !== 0)
        throw new Error('"lineOffset" must be 0');
      if (options.columnOffset !== undefined && options.columnOffset !== 0)
        throw new Error('"columnOffset" must be 0');
      url = options.filename;
    } else if (typeof options === 'string') {
      url = options;
    } else if (options !== undefined) {
      throw new TypeError('options must be an object');
    }
    this.code = String(code);
    if (url !== undefined)
      this.code += '\n//@ sourceURL=' + sourceUrlOf(String(url));
  }

  // A string is a file name (vm.runInThisContext(code, filename)), which
  // the constructor has taken already.
  contextifyScript.prototype.runInThisContext = function(options) {
    if (options !== undefined && typeof options !== 'string' &&
        (typeof options !== 'object' || options === null))
      throw new TypeError('options must be an object');
    if (options && options.displayErrors === false) {
      try {
        return eval(this.code);
      } catch (swallowed) {
        return undefined;
      }
    }
    return eval(this.code);
  };

  process.binding._cache.contextify = {
    ContextifyScript: contextifyScript,
    runInDebugContext: function() { return null; }
  };

  // The loader of the embedded library modules.
  function NativeModule(id) {
    this.filename = id + '.js';
    this.id = id;
    this.exports = {};
    this.loaded = false;
  }

  NativeModule._source = natives;
  NativeModule._cache = {};

  NativeModule.require = function(id) {
    if (id === 'native_module') return NativeModule;
    var cached = NativeModule.getCached(id);
    if (cached) return cached.exports;
    if (!NativeModule.exists(id)) throw new Error('No such native module ' + id);
    process.moduleLoadList.push('NativeModule ' + id);
    var nativeModule = new NativeModule(id);
    nativeModule.cache();
    nativeModule.compile();
    return nativeModule.exports;
  };

  NativeModule.getCached = function(id) {
    return hasOwn(NativeModule._cache, id) ? NativeModule._cache[id] : undefined;
  };

  NativeModule.exists = function(id) {
    return hasOwn(NativeModule._source, id);
  };

  var exposeInternals = (process.execArgv || []).some(function(arg) {
    return /^--expose[-_]internals$/.test(arg);
  });

  NativeModule.isInternal = function(id) {
    return !exposeInternals && id.indexOf('internal/') === 0;
  };

  NativeModule.nonInternalExists = function(id) {
    return NativeModule.exists(id) && !NativeModule.isInternal(id);
  };

  NativeModule.getSource = function(id) {
    return NativeModule._source[id];
  };

  NativeModule.wrapper = [
    '(function (exports, require, module, __filename, __dirname) { ',
    '\n});'
  ];

  NativeModule.wrap = function(script) {
    return NativeModule.wrapper[0] + script + NativeModule.wrapper[1];
  };

  NativeModule.prototype.compile = function() {
    var source = NativeModule.wrap(NativeModule.getSource(this.id));
    var script = new contextifyScript(source, { filename: this.filename, lineOffset: 0 });
    var fn = script.runInThisContext();
    fn(this.exports, NativeModule.require, this, this.filename);
    this.loaded = true;
  };

  NativeModule.prototype.cache = function() {
    NativeModule._cache[this.id] = this;
  };

  // The process object becomes an event emitter.
  var EventEmitter = NativeModule.require('events');
  Object.setPrototypeOf(process, Object.create(EventEmitter.prototype, {
    constructor: { value: process.constructor, writable: true, configurable: true }
  }));
  EventEmitter.call(process);

  global.GLOBAL = global;
  global.root = global;

  var timers = NativeModule.require('timers');
  global.setImmediate = timers.setImmediate;
  global.clearImmediate = timers.clearImmediate;

  process.assert = function(x, msg) {
    if (!x) throw new Error(msg || 'assertion error');
  };

  process.domain = null;
  process._exiting = false;
  process._needImmediateCallback = false;

  Object.defineProperty(process, 'title', {
    enumerable: true,
    configurable: true,
    get: function() { return document.title; },
    set: function(title) { document.title = title; }
  });

  process.nextTick = function() {
    if (process._exiting) return;
    global.setImmediate.apply(global, arguments);
  };

  // The page does not own the host process: it may neither end nor abort it.
  process.exit = function(code) {
    throw new Error('Illegal invocation: exit(' + (code || 0) + ')');
  };

  process.abort = function() {
    throw new Error('Illegal invocation: abort()');
  };

  var signals;
  process.kill = function(pid, sig) {
    if (pid !== (pid | 0)) throw new TypeError('invalid pid');
    var err;
    if (sig === 0) {
      err = process._kill(pid, 0);
    } else {
      sig = sig || 'SIGTERM';
      if (!signals) signals = process.binding('constants');
      if (typeof sig !== 'string' || sig.indexOf('SIG') !== 0 || !hasOwn(signals, sig))
        throw new Error('Unknown signal: ' + sig);
      err = process._kill(pid, signals[sig]);
    }
    if (err) throw NativeModule.require('util')._errnoException(err, 'kill');
    return true;
  };

  global.addEventListener('unload', function() {
    process._exiting = true;
    process.emit('exit', process.exitCode || 0);
  });

  var cvjs = { process: process, Buffer: NativeModule.require('buffer').Buffer };

  // The page is the main module: its cvjs is the module's exports and its
  // require resolves from the page's folder. The page itself is not run.
  var Module = NativeModule.require('module');
  var pathModule = NativeModule.require('path');
  var main = new Module('.');
  var file = pathModule.resolve(process.argv[1]);
  process.argv[1] = file;
  main.filename = file;
  main.exports = cvjs;
  main.paths = Module._nodeModulePaths(pathModule.dirname(file));
  global._cvjs = cvjs;
  main._compile('_cvjs.__filename = __filename;\n' +
                '_cvjs.exports = exports;\n' +
                '_cvjs.module = module;\n' +
                '_cvjs.__dirname = __dirname;\n' +
                '_cvjs.require = require;', file);
  main.loaded = true;
  delete global._cvjs;

  // The window's console prints its arguments as they are; pages print as
  // the reference runtime's console does ('%s is %d', objects inspected).
  var format = NativeModule.require('util').format;
  ['log', 'info', 'debug', 'warn', 'error'].forEach(function(name) {
    var print = global.console[name];
    global.console[name] = function() { print.call(this, format.apply(null, arguments)); };
  });
  return cvjs;
})
//@ sourceURL=cv.js
