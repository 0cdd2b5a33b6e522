// fs, synchronous calls: files, folders, descriptors, links, stats and the
// errors, in a scratch folder removed at the end.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var fs = R('fs');
var path = R('path');
var Buffer = R('buffer').Buffer;
var t = R('./common.js');

var root = '/tmp/hlv-differential-' + process_pid();
function process_pid() { return (typeof cvjs !== 'undefined' ? cvjs.process : process).pid; }
function p(name) { return path.join(root, name); }
// Error messages name the scratch folder, which differs per run.
function scrub(value) { return typeof value === 'string' ? value.split(root).join('<root>') : value; }
function err(fn) {
  try { return fn(); } catch (e) { return scrub(e.message); }
}

fs.mkdirSync(root);
t.each({
  'write and read': function() {
    fs.writeFileSync(p('a.txt'), 'héllo\n');
    return [fs.readFileSync(p('a.txt'), 'utf8'), fs.readFileSync(p('a.txt')).toString('hex')];
  },
  'read options': function() { return [fs.readFileSync(p('a.txt'), { encoding: 'base64' }), typeof fs.readFileSync(p('a.txt'), {})]; },
  'append': function() { fs.appendFileSync(p('a.txt'), new Buffer('more')); return fs.readFileSync(p('a.txt'), 'utf8'); },
  'write flags': function() { return err(function() { fs.writeFileSync(p('a.txt'), 'x', { flag: 'wx' }); }); },
  'exists': function() { return [fs.existsSync(p('a.txt')), fs.existsSync(p('none'))]; },
  'stat': function() {
    var s = fs.statSync(p('a.txt'));
    return [s.isFile(), s.isDirectory(), s.isSymbolicLink(), s.size, s.mtime instanceof Date, typeof s.ino];
  },
  'stat folder': function() { var s = fs.statSync(root); return [s.isDirectory(), s.isFile()]; },
  'error fields': function() {
    try { fs.readFileSync(p('missing.txt')); } catch (e) { return [e.code, e.errno, e.syscall, scrub(e.path)]; }
  },
  'missing file': function() { return err(function() { fs.readFileSync(p('missing.txt')); }); },
  'folder as file': function() { return err(function() { fs.readFileSync(root); }); },
  'mkdir and readdir': function() {
    fs.mkdirSync(p('sub'));
    fs.writeFileSync(p('sub/z'), ''); fs.writeFileSync(p('sub/b'), ''); fs.writeFileSync(p('sub/a'), '');
    return fs.readdirSync(p('sub')).sort();
  },
  'mkdir existing': function() { return err(function() { fs.mkdirSync(p('sub')); }); },
  'rmdir not empty': function() { return err(function() { fs.rmdirSync(p('sub')); }); },
  'rename and unlink': function() {
    fs.renameSync(p('sub/z'), p('sub/y'));
    fs.unlinkSync(p('sub/a'));
    return fs.readdirSync(p('sub')).sort();
  },
  'descriptors': function() {
    var fd = fs.openSync(p('fd.bin'), 'w+');
    var written = fs.writeSync(fd, new Buffer('0123456789'), 2, 5, 0);
    var stringWritten = fs.writeSync(fd, 'xy', 5);
    var buffer = new Buffer(10); buffer.fill(0x2e);
    var read = fs.readSync(fd, buffer, 1, 8, 0);
    var size = fs.fstatSync(fd).size;
    fs.ftruncateSync(fd, 3);
    fs.fsyncSync(fd);
    fs.closeSync(fd);
    return [written, stringWritten, read, buffer.toString(), size, fs.readFileSync(p('fd.bin'), 'utf8')];
  },
  'fractional offsets and lengths': function() {
    var fd = fs.openSync(p('frac.bin'), 'w+');
    var written = fs.writeSync(fd, new Buffer('abcdef'), 1.5, 2.5);
    var more = fs.writeSync(fd, new Buffer('uvwxyz'), '2', '3', 2.9);
    var buffer = new Buffer(8); buffer.fill(0x2e);
    var read = fs.readSync(fd, buffer, 2.5, 3, 0);
    var second = fs.readSync(fd, buffer, '6', 1.7, 1.5);
    fs.closeSync(fd);
    return [written, more, read, second, buffer.toString(), fs.readFileSync(p('frac.bin'), 'utf8')];
  },
  'bad descriptor': function() { return err(function() { fs.closeSync(9999); }); },
  'bad arguments': function() {
    return [t.attempt(function() { fs.openSync(p('x'), 'nope'); }), t.attempt(function() { fs.readSync('fd'); })];
  },
  'stat without path': function() { return fs.statSync(); },
  'truncate': function() { fs.truncateSync(p('a.txt'), 2); return fs.readFileSync(p('a.txt'), 'hex'); },
  'links': function() {
    fs.symlinkSync('a.txt', p('link'));
    fs.linkSync(p('a.txt'), p('hard'));
    return [fs.readlinkSync(p('link')), fs.lstatSync(p('link')).isSymbolicLink(), fs.statSync(p('link')).isFile(),
            fs.statSync(p('hard')).nlink, scrub(fs.realpathSync(p('sub/../link')))];
  },
  'chmod': function() { fs.chmodSync(p('a.txt'), '640'); return (fs.statSync(p('a.txt')).mode & 511).toString(8); },
  'utimes': function() { fs.utimesSync(p('a.txt'), 1000, 2000.5); var s = fs.statSync(p('a.txt')); return [s.atime.getTime(), s.mtime.getTime()]; },
  'access': function() { return [fs.accessSync(p('a.txt'), fs.R_OK), err(function() { fs.accessSync(p('none')); })]; },
  'nul in path': function() { return t.attempt(function() { fs.readFileSync(p('a\u0000b')); }); }
});

fs.readdirSync(p('sub')).forEach(function(name) { fs.unlinkSync(p('sub/' + name)); });
fs.rmdirSync(p('sub'));
fs.readdirSync(root).forEach(function(name) { fs.unlinkSync(p(name)); });
fs.rmdirSync(root);
t.out('cleaned up', fs.existsSync(root));
