// assert: the comparisons and the messages they fail with.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var assert = R('assert');
var t = R('./common.js');
var Buffer = R('buffer').Buffer;

t.each({
  'ok': function() { return [assert.ok(1), t.attempt(function() { assert.ok(0); })]; },
  'equal': function() { return t.attempt(function() { assert.equal(1, 2); }); },
  'equal loose': function() { return assert.equal(1, '1'); },
  'strictEqual': function() { return t.attempt(function() { assert.strictEqual(1, '1'); }); },
  'notEqual with message': function() { return t.attempt(function() { assert.notEqual(1, 1, 'custom message'); }); },
  'deepEqual objects': function() { return assert.deepEqual({ a: [1, 2], b: { c: 3 } }, { b: { c: 3 }, a: [1, 2] }); },
  'deepEqual fails': function() { return t.attempt(function() { assert.deepEqual({ a: 1 }, { a: 2 }); }); },
  'deepEqual buffers': function() {
    return [t.attempt(function() { assert.deepEqual(new Buffer('abc'), new Buffer('abc')); }),
            t.attempt(function() { assert.deepEqual(new Buffer('abc'), new Buffer('abd')); })];
  },
  'deepEqual dates and regexps': function() {
    return [assert.deepEqual(new Date(5), new Date(5)), t.attempt(function() { assert.deepEqual(/a/g, /a/i); })];
  },
  'deepStrictEqual': function() { return t.attempt(function() { assert.deepStrictEqual({ a: 1 }, { a: '1' }); }); },
  'notDeepEqual': function() { return t.attempt(function() { assert.notDeepEqual([1], [1]); }); },
  'throws': function() { return assert.throws(function() { throw new TypeError('x'); }, TypeError); },
  'throws wrong type': function() {
    return t.attempt(function() { assert.throws(function() { throw new RangeError('r'); }, TypeError); });
  },
  'throws nothing': function() { return t.attempt(function() { assert.throws(function() {}); }); },
  'throws regexp': function() { return assert.throws(function() { throw new Error('match me'); }, /match/); },
  'doesNotThrow': function() { return t.attempt(function() { assert.doesNotThrow(function() { throw new Error('oops'); }); }); },
  'ifError': function() { return [assert.ifError(null), t.attempt(function() { assert.ifError(new Error('if')); })]; },
  'fail': function() { return t.attempt(function() { assert.fail(1, 2, undefined, '>'); }); },
  'AssertionError fields': function() {
    try { assert.strictEqual('a', 'b'); } catch (e) {
      return [e.name, e.actual, e.expected, e.operator, e.generatedMessage, e instanceof assert.AssertionError];
    }
  }
});
