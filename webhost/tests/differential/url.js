// url: parsing, formatting and resolving.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var url = R('url');
var t = R('./common.js');

t.each({
  'parse full': function() {
    return url.parse('http://user:pw@Host.Example.com:8080/p/a/t/h?query=string&a=1#hash');
  },
  'parse query object': function() { return url.parse('/x?a=1&a=2&b=%20c', true).query; },
  'parse slashes': function() { return url.parse('//host/path', false, true); },
  'parse file': function() { return url.parse('file:///home/u/page.html'); },
  'parse mailto': function() { return url.parse('mailto:someone@example.com'); },
  'parse unicode host': function() { return url.parse('http://bücher.example/').hostname; },
  'parse ipv6': function() { return url.parse('http://[::1]:3000/x').host; },
  'parse spaces': function() { return url.parse(' http://a.b/c d ').href; },
  'format object': function() {
    return url.format({ protocol: 'https', hostname: 'example.com', pathname: '/a b', query: { q: 'x y', n: 1 } });
  },
  'format string': function() { return url.format('http://a.com/b?c#d'); },
  'resolve': function() {
    return [url.resolve('/one/two/three', 'four'), url.resolve('http://example.com/', '/one'),
            url.resolve('http://example.com/one', '../two'), url.resolve('http://a/b/c/d;p?q', '../../g')];
  },
  'resolveObject': function() { return url.resolveObject('http://a/b/c', '?y').href; },
  'bad argument': function() { return url.parse(42); }
});
