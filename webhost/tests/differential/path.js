// path: joining, resolving, splitting and formatting, POSIX and Windows.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var path = R('path');
var t = R('./common.js');

t.each({
  'join': function() { return path.join('/a/b', '../c', './d', 'e/'); },
  'join empty': function() { return path.join('', ''); },
  'join non-string': function() { return path.join('a', 1); },
  'normalize': function() { return path.normalize('/a//b/../c/./d/..'); },
  'normalize relative above root': function() { return path.normalize('../../x/../y'); },
  'resolve absolute': function() { return path.resolve('/x', 'y', '../z'); },
  'resolve second absolute': function() { return path.resolve('/x', '/y', 'z'); },
  'resolve relative is absolute': function() { return path.isAbsolute(path.resolve('rel')); },
  'relative': function() { return path.relative('/data/a/b', '/data/c/d'); },
  'relative same': function() { return path.relative('/a', '/a'); },
  'dirname': function() { return [path.dirname('/a/b/c.txt'), path.dirname('c'), path.dirname('/')]; },
  'basename': function() { return [path.basename('/a/b.tar.gz'), path.basename('/a/b.tar.gz', '.gz'), path.basename('/a/b/')]; },
  'extname': function() { return [path.extname('x.js'), path.extname('.profile'), path.extname('a.'), path.extname('a')]; },
  'parse': function() { return path.parse('/home/u/file.txt'); },
  'format': function() { return path.format({ dir: '/home/u', base: 'file.txt' }); },
  'isAbsolute': function() { return [path.isAbsolute('/a'), path.isAbsolute('a'), path.isAbsolute('')]; },
  'separators': function() { return [path.sep, path.delimiter]; },
  'win32 join': function() { return path.win32.join('C:\\a', '..\\b', 'c'); },
  'win32 resolve': function() { return path.win32.resolve('C:\\a', 'D:b', 'c'); },
  'win32 parse': function() { return path.win32.parse('C:\\dir\\f.txt'); },
  'win32 relative': function() { return path.win32.relative('C:\\a\\b', 'C:\\a\\c'); },
  'bad argument': function() { return path.join(null); },
  'makeLong': function() { return path._makeLong('/x'); }
});
