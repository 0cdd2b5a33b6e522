// querystring: parsing, stringifying, escaping; unescaping goes through a
// buffer byte by byte.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var qs = R('querystring');
var t = R('./common.js');

t.each({
  'parse': function() { return qs.parse('a=1&b=2&a=3&c&d=&=e'); },
  'parse separators': function() { return qs.parse('a:1;b:2', ';', ':'); },
  'parse max keys': function() { return qs.parse('a=1&b=2&c=3', null, null, { maxKeys: 2 }); },
  'parse plus and percent': function() { return qs.parse('x=a+b%20c%zz&y=%E2%82%AC'); },
  'stringify': function() { return qs.stringify({ a: [1, 2], b: 'x y', c: '', d: null, e: true, f: {} }); },
  'stringify separators': function() { return qs.stringify({ a: 1, b: 2 }, ';', ':'); },
  'escape': function() { return qs.escape('a b/c?d=é€\ud83d\ude00'); },
  'unescape': function() { return [qs.unescape('%41%zz%e2%82%ac+'), qs.unescape('%')]; },
  'unescapeBuffer': function() { return qs.unescapeBuffer('a%20b%ff').toJSON(); },
  'lone surrogate': function() { return qs.escape('\ud800'); }
});
