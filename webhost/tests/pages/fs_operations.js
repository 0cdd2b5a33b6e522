// Every operation of the fs binding on both roads, in a fresh folder each:
// the synchronous result or thrown message, and what "oncomplete" receives
// (argument count, leading null, value, or the one message string).
var process = cvjs.process;
var fs = process.binding('fs');
var buffer = process.binding('buffer');
var c = process.binding('constants');

function Stats(dev, mode, nlink, uid, gid, rdev, blksize, ino, size, blocks, atim, mtim, ctim, birthtim) {
  this.mode = mode; this.nlink = nlink; this.uid = uid; this.gid = gid; this.size = size;
  this.blksize = blksize; this.blocks = blocks; this.mtim = mtim;
}
fs.FSInitialize(Stats);

var root = '/tmp/webhost-fs-' + process.pid + '-' + Date.now();
fs.mkdir(root, 493);
var failures = 0;
function report(name, actual, expected) {
  var same = actual === expected;
  if (!same) failures++;
  console.log((same ? 'ok - ' : 'not ok - ') + name + (same ? '' : ' (got ' + JSON.stringify(actual) +
              ', expected ' + JSON.stringify(expected) + ')'));
}

function bytes(b, n) {
  var s = '';
  for (var i = 0; i < n; i++) s += String.fromCharCode(b[i]);
  return s;
}
function write(path, text) {
  var fd = fs.open(path, c.O_WRONLY | c.O_CREAT | c.O_TRUNC, 420);
  fs.writeString(fd, text, null, 'binary');
  fs.close(fd);
}
function read(path) {
  var fd = fs.open(path, c.O_RDONLY, 0);
  var b = buffer.createFromString(new Array(65).join(' '), 'binary');
  var n = fs.read(fd, b, 0, 64, 0);
  fs.close(fd);
  return bytes(b, n);
}
function openFile(d, text) {
  write(d + '/f', text || 'hello');
  return fs.open(d + '/f', c.O_RDWR, 0);
}
function missing(d) { return d + '/missing'; }
function enoent(syscall, path, dest) {
  return 'error: ENOENT: no such file or directory, ' + syscall + " '" + path + "'" +
         (dest ? " -> '" + dest + "'" : '');
}
var EBADF = 'error: EBADF: bad file descriptor, ';

// Each case: setup(d) -> state, run(state, req) -> the binding call's value,
// then (state, value) -> what it did, compared with expect. shape: 'none',
// 'value', 'noargs' or 'error'.
var cases = [
  ['access', 'none', function(d) { return openFile(d); }, function(s, r) { return fs.access(s.d + '/f', c.F_OK || 0, r); }],
  ['access missing', 'error', null, function(s, r) { return fs.access(missing(s.d), 0, r); },
   null, function(s) { return enoent('access', missing(s.d)); }],
  ['open', 'value', null, function(s, r) { write(s.d + '/f', 'x'); return fs.open(s.d + '/f', c.O_RDONLY, 0, r); },
   function(s, v) { var ok = typeof v === 'number' && v > 2; fs.close(v); return ok ? 'descriptor' : String(v); }, 'descriptor'],
  ['open /x', 'error', null, function(s, r) { return fs.open('/x', c.O_RDONLY, 0, r); },
   null, "error: ENOENT: no such file or directory, open '/x'"],
  ['close', 'none', openFile, function(s, r) { return fs.close(s.fd, r); }],
  ['close bad fd', 'error', null, function(s, r) { return fs.close(99999, r); }, null, EBADF + 'close'],
  ['read', 'value', function(d) { return openFile(d, 'hello world'); },
   function(s, r) { s.b = buffer.createFromString('..........', 'binary'); return fs.read(s.fd, s.b, 2, 5, 6, r); },
   function(s, v) { return v + ' ' + bytes(s.b, 10); }, '5 ..world...'],
  ['read at end', 'value', openFile,
   function(s, r) { s.b = buffer.createFromString('..', 'binary'); return fs.read(s.fd, s.b, 0, 2, 100, r); },
   function(s, v) { return String(v); }, '0'],
  ['read bad fd', 'error', null,
   function(s, r) { return fs.read(99999, buffer.createFromString('..', 'binary'), 0, 1, 0, r); }, null, EBADF + 'read'],
  ['fdatasync', 'none', openFile, function(s, r) { return fs.fdatasync(s.fd, r); }],
  ['fdatasync bad fd', 'error', null, function(s, r) { return fs.fdatasync(99999, r); }, null, EBADF + 'fdatasync'],
  ['fsync', 'none', openFile, function(s, r) { return fs.fsync(s.fd, r); }],
  ['fsync bad fd', 'error', null, function(s, r) { return fs.fsync(99999, r); }, null, EBADF + 'fsync'],
  ['ftruncate', 'none', openFile, function(s, r) { return fs.ftruncate(s.fd, 3, r); },
   function(s) { return read(s.d + '/f'); }, 'hel'],
  ['ftruncate bad fd', 'error', null, function(s, r) { return fs.ftruncate(99999, 0, r); }, null, EBADF + 'ftruncate'],
  ['rename', 'none', function(d) { write(d + '/a', 'A'); }, function(s, r) { return fs.rename(s.d + '/a', s.d + '/b', r); },
   function(s) { return read(s.d + '/b') + fs.internalModuleStat(s.d + '/a'); }, 'A' + fs.internalModuleStat('/nonexistent/x')],
  ['rename missing', 'error', null, function(s, r) { return fs.rename(missing(s.d), s.d + '/b', r); },
   null, function(s) { return enoent('rename', missing(s.d), s.d + '/b'); }],
  ['rmdir', 'none', function(d) { fs.mkdir(d + '/sub', 493); }, function(s, r) { return fs.rmdir(s.d + '/sub', r); },
   function(s) { return String(fs.internalModuleStat(s.d + '/sub') < 0); }, 'true'],
  ['rmdir missing', 'error', null, function(s, r) { return fs.rmdir(missing(s.d), r); },
   null, function(s) { return enoent('rmdir', missing(s.d)); }],
  ['mkdir', 'none', null, function(s, r) { return fs.mkdir(s.d + '/sub', 448, r); },
   function(s) { return (fs.stat(s.d + '/sub').mode & 511).toString(8); }, '700'],
  ['mkdir existing', 'error', null, function(s, r) { return fs.mkdir(s.d, 493, r); },
   null, function(s) { return "error: EEXIST: file already exists, mkdir '" + s.d + "'"; }],
  ['readdir', 'value', function(d) { write(d + '/b', ''); write(d + '/a', ''); fs.mkdir(d + '/c', 493); },
   function(s, r) { return fs.readdir(s.d, r); }, function(s, v) { return Array.isArray(v) + ' ' + v.sort().join(); }, 'true a,b,c'],
  ['readdir empty', 'value', null, function(s, r) { return fs.readdir(s.d, r); },
   function(s, v) { return JSON.stringify(v); }, '[]'],
  ['readdir missing', 'error', null, function(s, r) { return fs.readdir(missing(s.d), r); },
   null, function(s) { return enoent('scandir', missing(s.d)); }],
  ['stat', 'value', function(d) { write(d + '/f', '12345'); }, function(s, r) { return fs.stat(s.d + '/f', r); },
   function(s, v) { return (v instanceof Stats) + ' ' + v.size + ' ' + v.blksize + ' ' + v.blocks; }, 'true 5 undefined undefined'],
  ['stat missing', 'error', null, function(s, r) { return fs.stat(missing(s.d), r); },
   null, function(s) { return enoent('stat', missing(s.d)); }],
  ['lstat', 'value', function(d) { fs.symlink('nowhere', d + '/l'); }, function(s, r) { return fs.lstat(s.d + '/l', r); },
   function(s, v) { return (v.mode & c.S_IFMT) === c.S_IFLNK ? 'link' : 'not a link'; }, 'link'],
  ['lstat missing', 'error', null, function(s, r) { return fs.lstat(missing(s.d), r); },
   null, function(s) { return enoent('lstat', missing(s.d)); }],
  ['fstat', 'value', function(d) { return openFile(d, 'abc'); }, function(s, r) { return fs.fstat(s.fd, r); },
   function(s, v) { return (v instanceof Stats) + ' ' + v.size; }, 'true 3'],
  ['fstat bad fd', 'error', null, function(s, r) { return fs.fstat(99999, r); }, null, EBADF + 'fstat'],
  ['link', 'none', function(d) { write(d + '/a', 'A'); }, function(s, r) { return fs.link(s.d + '/a', s.d + '/b', r); },
   function(s) { return read(s.d + '/b') + fs.stat(s.d + '/a').nlink; }, 'A2'],
  ['link missing', 'error', null, function(s, r) { return fs.link(missing(s.d), s.d + '/b', r); },
   null, function(s) { return enoent('link', missing(s.d), s.d + '/b'); }],
  ['symlink', 'none', function(d) { fs.mkdir(d + '/t', 493); },
   function(s, r) { return fs.symlink(s.d + '/t', s.d + '/l', 'dir', r); },
   function(s) { return fs.readlink(s.d + '/l') === s.d + '/t' ? 'made' : 'wrong'; }, 'made'],
  ['symlink existing', 'error', null, function(s, r) { return fs.symlink('x', s.d, 'file', r); },
   null, function(s) { return "error: EEXIST: file already exists, symlink 'x' -> '" + s.d + "'"; }],
  ['readlink', 'value', function(d) { fs.symlink('some/where', d + '/l'); }, function(s, r) { return fs.readlink(s.d + '/l', r); },
   function(s, v) { return v; }, 'some/where'],
  ['readlink of a file', 'error', function(d) { write(d + '/f', ''); }, function(s, r) { return fs.readlink(s.d + '/f', r); },
   null, function(s) { return "error: EINVAL: invalid argument, readlink '" + s.d + "/f'"; }],
  ['unlink', 'none', function(d) { write(d + '/f', ''); }, function(s, r) { return fs.unlink(s.d + '/f', r); },
   function(s) { return JSON.stringify(fs.readdir(s.d)); }, '[]'],
  ['unlink missing', 'error', null, function(s, r) { return fs.unlink(missing(s.d), r); },
   null, function(s) { return enoent('unlink', missing(s.d)); }],
  ['chmod', 'none', function(d) { write(d + '/f', ''); }, function(s, r) { return fs.chmod(s.d + '/f', 384, r); },
   function(s) { return (fs.stat(s.d + '/f').mode & 511).toString(8); }, '600'],
  ['chmod missing', 'error', null, function(s, r) { return fs.chmod(missing(s.d), 384, r); },
   null, function(s) { return enoent('chmod', missing(s.d)); }],
  ['fchmod', 'none', openFile, function(s, r) { return fs.fchmod(s.fd, 416, r); },
   function(s) { return (fs.stat(s.d + '/f').mode & 511).toString(8); }, '640'],
  ['fchmod bad fd', 'error', null, function(s, r) { return fs.fchmod(99999, 416, r); }, null, EBADF + 'fchmod'],
  ['chown to itself', 'none', function(d) { write(d + '/f', ''); },
   function(s, r) { var st = fs.stat(s.d + '/f'); return fs.chown(s.d + '/f', st.uid, st.gid, r); }],
  ['chown missing', 'error', null, function(s, r) { return fs.chown(missing(s.d), 0, 0, r); },
   null, function(s) { return enoent('chown', missing(s.d)); }],
  ['fchown to itself', 'none', openFile,
   function(s, r) { var st = fs.fstat(s.fd); return fs.fchown(s.fd, st.uid, st.gid, r); }],
  ['fchown bad fd', 'error', null, function(s, r) { return fs.fchown(99999, 0, 0, r); }, null, EBADF + 'fchown'],
  ['utimes', 'noargs', function(d) { write(d + '/f', ''); }, function(s, r) { return fs.utimes(s.d + '/f', 1000, 1234567.5, r); },
   function(s) { return String(fs.stat(s.d + '/f').mtim); }, '1234567500'],
  ['utimes missing', 'error', null, function(s, r) { return fs.utimes(missing(s.d), 1, 2, r); },
   null, function(s) { return enoent('utime', missing(s.d)); }],
  ['futimes', 'noargs', openFile, function(s, r) { return fs.futimes(s.fd, 1000, 2000, r); },
   function(s) { return String(fs.stat(s.d + '/f').mtim); }, '2000000'],
  ['futimes bad fd', 'error', null, function(s, r) { return fs.futimes(99999, 1, 2, r); }, null, EBADF + 'futime'],
  ['writeBuffer', 'value', openFile,
   function(s, r) { return fs.writeBuffer(s.fd, buffer.createFromString('xxABCxx', 'binary'), 2, 3, 1, r); },
   function(s, v) { return v + ' ' + read(s.d + '/f'); }, '3 hABCo'],
  ['writeBuffer offset at end, length 0', 'value', openFile,
   function(s, r) { return fs.writeBuffer(s.fd, buffer.createFromString('ab', 'binary'), 2, 0, 0, r); },
   function(s, v) { return v + ' ' + read(s.d + '/f'); }, '0 hello'],
  ['writeBuffer bad fd', 'error', null,
   function(s, r) { return fs.writeBuffer(99999, buffer.createFromString('a', 'binary'), 0, 1, 0, r); }, null, EBADF + 'write'],
  ['writeBuffers', 'value', openFile,
   function(s, r) { return fs.writeBuffers(s.fd, [buffer.createFromString('12', 'binary'), buffer.createFromString('345', 'binary')], 3, r); },
   function(s, v) { return v + ' ' + read(s.d + '/f'); }, '5 hel12345'],
  ['writeBuffers of none', 'error', openFile, function(s, r) { return fs.writeBuffers(s.fd, [], 0, r); },
   null, 'error: EINVAL: invalid argument, write'],
  ['writeString utf8', 'value', openFile, function(s, r) { return fs.writeString(s.fd, 'h\u00e9', 0, undefined, r); },
   function(s, v) { return v + ' ' + read(s.d + '/f'); }, '3 h\u00c3\u00a9lo'],
  ['writeString hex', 'value', openFile, function(s, r) { return fs.writeString(s.fd, '414243', 1, 'hex', r); },
   function(s, v) { return v + ' ' + read(s.d + '/f'); }, '3 hABCo'],
  ['writeString at current position', 'value', function(d) { var fd = openFile(d); fs.read(fd, buffer.createFromString('..', 'binary'), 0, 2); return fd; },
   function(s, r) { return fs.writeString(s.fd, 'XY', null, 'utf8', r); },
   function(s, v) { return v + ' ' + read(s.d + '/f'); }, '2 heXYo'],
  ['writeString bad fd', 'error', null, function(s, r) { return fs.writeString(99999, 'a', 0, 'utf8', r); }, null, EBADF + 'write'],
  ['path with U+0000', 'error', null, function(s, r) { return fs.stat(s.d + '/f\u0000x', r); },
   null, 'error: Path must be a string without null bytes.'],
];

function describe(kase, state, value) {
  return kase[4] ? kase[4](state, value) : String(value);
}
function expected(kase, state, async) {
  var shape = kase[1];
  var e = typeof kase[5] === 'function' ? kase[5](state) : kase[5];
  if (shape === 'error') return e;
  if (shape === 'none') return async ? 'args 1 null undefined' + (kase[4] ? ' ' + e : '') : 'undefined' + (kase[4] ? ' ' + e : '');
  if (shape === 'noargs') return async ? 'args 0 ' + e : 'undefined ' + e;
  return (async ? 'args 2 null ' : '') + e;
}
function setUp(kase, mode) {
  var d = root + '/' + kase[0].replace(/[^a-z0-9]+/gi, '_') + '.' + mode;
  fs.mkdir(d, 493);
  var state = { d: d };
  if (kase[2]) { var fd = kase[2](d); if (typeof fd === 'number') state.fd = fd; }
  return state;
}
function tearDown(state) { if (state.fd !== undefined) try { fs.close(state.fd); } catch (e) {} }

cases.forEach(function(kase) {
  var state = setUp(kase, 'sync'), got;
  try {
    var value = kase[3](state);
    got = kase[1] === 'none' || kase[1] === 'noargs'
        ? String(value) + (kase[4] ? ' ' + describe(kase, state, value) : '')
        : describe(kase, state, value);
  } catch (e) { got = 'error: ' + e.message; }
  tearDown(state);
  report(kase[0] + ' (sync)', got, expected(kase, state, false));
});

// The asynchronous road, one case after the other.
function runAsync(index) {
  if (index === cases.length) return finish();
  var kase = cases[index], state = setUp(kase, 'async');
  var req = new fs.FSReqWrap();
  req.oncomplete = function() {
    var args = Array.prototype.slice.call(arguments), got;
    if (args.length === 1 && typeof args[0] === 'string') got = 'error: ' + args[0];
    else {
      got = 'args ' + args.length + (args.length ? (args[0] === null ? ' null ' : ' notnull ') : ' ') +
            (kase[1] === 'none' || kase[1] === 'noargs' ? (args.length ? String(args[1]) : '').replace(/^$/, '') : describe(kase, state, args[1]));
      if (kase[1] === 'none' && kase[4]) got += ' ' + describe(kase, state, args[1]);
      if (kase[1] === 'noargs') got = 'args ' + args.length + ' ' + describe(kase, state);
    }
    tearDown(state);
    report(kase[0] + ' (async)', got, expected(kase, state, true));
    runAsync(index + 1);
  };
  var returned = kase[3](state, req);
  if (returned !== req) report(kase[0] + ' (async) returns the request', returned === req, true);
}

function removeTree(path) {
  if ((fs.lstat(path).mode & c.S_IFMT) === c.S_IFDIR) {
    fs.readdir(path).forEach(function(name) { removeTree(path + '/' + name); });
    fs.rmdir(path);
  } else {
    fs.unlink(path);
  }
}

function finish() {
  removeTree(root);
  console.log(failures ? 'not ok - all cases' : 'ok - all cases');
}
runAsync(0);
