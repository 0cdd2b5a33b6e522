// The buffer benchmark cases, run unchanged by the web host and by the
// reference node: each engine supplies an env (the buffer binding, a way to
// make buffers of its own kind, the library's Buffer as pages use it, a
// nanosecond clock) and prints measureBufferCase's nanoseconds per operation.

function nodeEnv() {
  return {
    binding: process.binding('buffer'),
    make: function(size) { return new Buffer(size); },
    wrap: function(b) { return b; },
    Buffer: Buffer,
    now: function() { var t = process.hrtime(); return t[0] * 1e9 + t[1]; }
  };
}

function corvaneEnv() {
  var binding = cvjs.process.binding('buffer');
  var proto = {};
  var bindingObj = {};
  binding.setupBufferJS(proto, bindingObj);
  function wrap(b) { Object.setPrototypeOf(b, proto); return b; }
  return {
    binding: binding,
    make: function(size) { return wrap(bindingObj.createBuffer(size)); },
    wrap: wrap,
    Buffer: cvjs.Buffer,
    now: function() { var t = cvjs.process.hrtime(); return t[0] * 1e9 + t[1]; }
  };
}

// size bytes from [first, first + span): a 4 KiB pseudo-random chunk
// repeated (written by index only once, then spread by fill).
function patterned(env, size, first, span, seed) {
  var chunkSize = Math.min(size, 4096);
  var chunk = env.make(chunkSize);
  for (var i = 0; i < chunkSize; ++i) {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    chunk[i] = first + (seed >> 16) % span;
  }
  var b = env.make(size);
  env.binding.fill(b, chunk.asciiSlice(0, chunkSize), 0, size);
  return b;
}

function asciiBuffer(env, size) { return patterned(env, size, 0x20, 95, 12345); }

// A 16 MiB haystack over 'a'-'p' whose only match of a size-byte needle
// (ending in 'z') is at its very end.
function searchCase(env, size) {
  var length = 16 * 1024 * 1024;
  var hay = patterned(env, length, 0x61, 16, 777);
  var needle = env.make(size);
  for (var j = 0; j < size; ++j) needle[j] = j === size - 1 ? 0x7a : hay[1000 + j];
  needle.copy(hay, length - size);
  return function() {
    if (env.binding.indexOfBuffer(hay, needle, 0) !== length - size) throw new Error('search missed');
  };
}

var bufferCases = {
  'toString base64': function(env, size) {
    var b = asciiBuffer(env, size);
    return function() { return b.base64Slice(0, size); };
  },
  'from base64': function(env, size) {
    var text = asciiBuffer(env, size).base64Slice(0, size);
    return function() { return env.binding.createFromString(text, 'base64'); };
  },
  'toString hex': function(env, size) {
    var b = asciiBuffer(env, size);
    return function() { return b.hexSlice(0, size); };
  },
  'from hex': function(env, size) {
    var text = asciiBuffer(env, size).hexSlice(0, size);
    return function() { return env.binding.createFromString(text, 'hex'); };
  },
  'toString ucs2': function(env, size) {
    var b = asciiBuffer(env, size);
    return function() { return b.ucs2Slice(0, size); };
  },
  'from ucs2': function(env, size) {
    var text = asciiBuffer(env, size).ucs2Slice(0, size);
    return function() { return env.binding.createFromString(text, 'ucs2'); };
  },
  'toString utf8 (ASCII)': function(env, size) {
    var b = asciiBuffer(env, size);
    return function() { return b.utf8Slice(0, size); };
  },
  'from utf8 (ASCII)': function(env, size) {
    var text = asciiBuffer(env, size).asciiSlice(0, size);
    return function() { return env.binding.createFromString(text, 'utf8'); };
  },
  'indexOf in 16 MiB': searchCase,
  // Small buffers and element access through the library, as pages write
  // them; size is the buffer's length.
  'new Buffer': function(env, size) {
    var B = env.Buffer;
    return function() { return new B(size); };
  },
  'slice': function(env, size) {
    var b = new env.Buffer(size * 4);
    return function() { return b.slice(size, size * 2); };
  },
  'concat of 10': function(env, size) {
    var list = [];
    for (var i = 0; i < 10; ++i) list.push(new env.Buffer(size));
    return function() { return env.Buffer.concat(list); };
  },
  'readUInt32LE sweep': function(env, size) {
    var b = asciiBuffer(env, size);
    b = new env.Buffer(b.asciiSlice(0, size), 'binary');
    return function() {
      var sum = 0;
      for (var i = 0; i + 4 <= size; i += 4) sum = (sum + b.readUInt32LE(i)) | 0;
      return sum;
    };
  },
  'writeUInt32LE sweep': function(env, size) {
    var b = new env.Buffer(size);
    return function() {
      for (var i = 0; i + 4 <= size; i += 4) b.writeUInt32LE(i * 2654435761 >>> 0, i);
    };
  },
  'b[i] read sweep': function(env, size) {
    var b = new env.Buffer(asciiBuffer(env, size).asciiSlice(0, size), 'binary');
    return function() {
      var sum = 0;
      for (var i = 0; i < size; ++i) sum = (sum + b[i]) | 0;
      return sum;
    };
  },
  'b[i] write sweep': function(env, size) {
    var b = new env.Buffer(size);
    return function() {
      for (var i = 0; i < size; ++i) b[i] = i;
    };
  },
};

// Nanoseconds per operation: after a warm-up, batches of growing size (the
// clock read between batches, not between operations, so neither engine's
// clock call counts) until about a quarter of a second has passed.
function measureBufferCase(env, name, size) {
  var op = bufferCases[name](env, size);
  op();
  op();
  var runs = 0;
  var batch = 1;
  var start = env.now();
  var elapsed = 0;
  do {
    for (var i = 0; i < batch; ++i) op();
    runs += batch;
    batch *= 2;
    elapsed = env.now() - start;
  } while (runs < 3 || (elapsed < 2.5e8 && runs < 1e6));
  return elapsed / runs;
}
