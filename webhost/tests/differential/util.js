// util.format and util.inspect over the value kinds, and the type checks.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var util = R('util');
var t = R('./common.js');
var Buffer = R('buffer').Buffer;

var circular = { name: 'loop' };
circular.self = circular;
function Point(x) { this.x = x; }
Point.prototype.where = function() {};

t.each({
  'format placeholders': function() { return util.format('%s is %d years, %j, %% and %x', 'Bob', '42.5', { a: [1] }); },
  'format extra arguments': function() { return util.format('a', 1, 'b', { c: 2 }, [3]); },
  'format missing arguments': function() { return util.format('%s %d %j'); },
  'format non-string first': function() { return util.format(1, 2, null, undefined); },
  'format circular json': function() { return util.format('%j', circular); },
  'inspect primitives': function() {
    return [1, -0, 'str', true, null, undefined, NaN].map(function(v) { return util.inspect(v); });
  },
  'inspect object': function() { return util.inspect({ a: 1, 'b-c': [1, 2, { d: { e: { f: 1 } } }], g: 'h' }); },
  'inspect depth': function() { return util.inspect({ a: { b: { c: { d: {} } } } }, { depth: 0 }); },
  'inspect circular': function() { return util.inspect(circular); },
  'inspect array extras': function() { var a = [1, , 3]; a.extra = true; return util.inspect(a); },
  'inspect long array': function() { return util.inspect(new Array(120).join('x').split('')); },
  'inspect functions': function() { return [util.inspect(Point), util.inspect(function() {}), util.inspect(new Point(2))]; },
  'inspect regexp': function() { return util.inspect(/a(b)?/gi); },
  'inspect error': function() { return util.inspect(new TypeError('bad thing')); },
  'inspect map and set': function() { return [util.inspect(new Map([['a', 1], [{}, [2]]])), util.inspect(new Set([1, 'two']))]; },
  'inspect buffer': function() { return util.inspect(new Buffer('buffer')); },
  'inspect hidden': function() { return util.inspect([1], { showHidden: true }); },
  'inspect custom': function() { return util.inspect({ inspect: function() { return 'custom!'; } }); },
  'inspect colors': function() { return util.inspect({ n: 1, s: 'x' }, { colors: true }); },
  'inspect symbol keys': function() { var o = {}; o[Symbol('k')] = 1; return util.inspect(o); },
  'inspect promise': function() { return util.inspect(Promise.resolve(1)); },
  'inspect boxed': function() { return [util.inspect(new Number(3)), util.inspect(new String('ab'))]; },
  'type checks': function() {
    return [util.isArray([]), util.isRegExp(/x/), util.isDate(new Date()), util.isError(new Error()),
            util.isPrimitive('x'), util.isPrimitive({}), util.isBuffer(new Buffer(1)), util.isFunction(Point)];
  },
  'inherits': function() {
    function A() {} function B() {}
    util.inherits(B, A);
    return [new B() instanceof A, B.super_ === A];
  },
  'inherits refused': function() { return util.inherits(function() {}, null); },
  'errnoException': function() { var e = util._errnoException(-2, 'open'); return [e.message, e.code, e.errno, e.syscall]; },
  'deprecate': function() { return typeof util.deprecate(function() {}, 'gone'); }
});
