// Synchronous fs binding calls that the web host and the reference node
// both run (fs_host_test.py compares their lines "key: value"). Runs as a
// page (cvjs) or as a node script; the driver puts a line in front that
// names the folder to work in (dir).
var proc = typeof cvjs !== 'undefined' ? cvjs.process : process;
var fs = proc.binding('fs');
var buffer = proc.binding('buffer');
var c = proc.binding('constants');

function Stats(dev, mode, nlink, uid, gid, rdev, blksize, ino, size, blocks) {
  this.mode = mode; this.nlink = nlink; this.uid = uid; this.gid = gid; this.size = size;
  this.blksize = blksize; this.blocks = blocks; this.ino = ino;
}
fs.FSInitialize(Stats);

function show(key, value) { console.log(key + ': ' + value); }
function relative(text) { return String(text).split(dir).join('$DIR'); }
// A call's outcome: its value as f makes it, or the message it threw.
function outcome(key, call, f) {
  try {
    var value = call();
    show(key, f ? f(value) : relative(JSON.stringify(value)));
  } catch (e) {
    show(key, 'throws ' + relative(e.message));
  }
}
function bytes(b) {
  return buffer.byteLengthUtf8 ? Array.prototype.map.call(Array.apply(null, Array(b.length)), function(_, i) { return b[i]; }).join(',') : '';
}
function newBuffer(text) {
  return buffer.createFromString ? buffer.createFromString(text, 'binary') : new Buffer(text, 'binary');
}

outcome('mkdir', function() { return fs.mkdir(dir + '/d', 448); });
outcome('mkdir again', function() { return fs.mkdir(dir + '/d', 448); });
var fd;
outcome('open', function() { return (fd = fs.open(dir + '/f', c.O_RDWR | c.O_CREAT, 420)); }, function(v) { return typeof v; });
outcome('open missing', function() { return fs.open(dir + '/none/f', c.O_RDONLY, 0); });
outcome('open /x', function() { return fs.open('/x', c.O_RDONLY, 0); });
outcome('writeString utf8', function() { return fs.writeString(fd, 'h\u00e9llo w\u00f6rld', null, 'utf8'); });
outcome('writeString hex', function() { return fs.writeString(fd, '414243', 0, 'hex'); });
outcome('writeString ucs2', function() { return fs.writeString(fd, 'ab', 20, 'ucs2'); });
outcome('writeBuffer', function() { return fs.writeBuffer(fd, newBuffer('0123456789'), 2, 5, 30); });
outcome('writeBuffers', function() { return fs.writeBuffers(fd, [newBuffer('xy'), newBuffer('z')], 40); });
var target = newBuffer('............................................');
outcome('read', function() { return fs.read(fd, target, 1, 43, 0); });
outcome('read bytes', function() { return bytes(target); });
outcome('read at end', function() { return fs.read(fd, target, 0, 4, 1000); });
outcome('read offset out of bounds', function() { return fs.read(fd, target, 44, 1, 0); });
outcome('read length beyond', function() { return fs.read(fd, target, 40, 5, 0); });
outcome('fstat', function() { return fs.fstat(fd); }, function(s) { return [s.size, (s.mode & 0xfff).toString(8), s.nlink].join(); });
outcome('stat.blksize', function() { return typeof fs.fstat(fd).blksize; });
outcome('stat.blocks', function() { return typeof fs.fstat(fd).blocks; });
outcome('stat.ino', function() { return typeof fs.fstat(fd).ino; });
outcome('ftruncate', function() { return fs.ftruncate(fd, 7); });
outcome('fsync', function() { return fs.fsync(fd); });
outcome('fdatasync', function() { return fs.fdatasync(fd); });
outcome('fchmod', function() { return fs.fchmod(fd, 384); });
outcome('futimes', function() { return fs.futimes(fd, 1000, 1500000000.25); });
outcome('stat', function() { return fs.stat(dir + '/f'); }, function(s) { return [s.size, (s.mode & 0xfff).toString(8)].join(); });
outcome('close', function() { return fs.close(fd); });
outcome('close again', function() { return fs.close(fd); });
outcome('fstat closed', function() { return fs.fstat(fd); });
outcome('access', function() { return fs.access(dir + '/f', c.R_OK !== undefined ? c.R_OK : 4); });
outcome('access missing', function() { return fs.access(dir + '/none', 0); });
outcome('rename', function() { return fs.rename(dir + '/f', dir + '/g'); });
outcome('rename missing', function() { return fs.rename(dir + '/f', dir + '/h'); });
outcome('link', function() { return fs.link(dir + '/g', dir + '/f'); });
outcome('link existing', function() { return fs.link(dir + '/g', dir + '/f'); });
outcome('symlink', function() { return fs.symlink('g', dir + '/s', 'file'); });
outcome('symlink dir', function() { return fs.symlink(dir + '/d', dir + '/sd', 'dir'); });
outcome('symlink unknown type', function() { return fs.symlink('g', dir + '/s2', 'nothing'); });
outcome('readlink', function() { return fs.readlink(dir + '/s'); });
outcome('readlink not a link', function() { return fs.readlink(dir + '/g'); });
outcome('lstat', function() { return fs.lstat(dir + '/s'); }, function(s) { return (s.mode & c.S_IFMT) === c.S_IFLNK; });
outcome('chmod', function() { return fs.chmod(dir + '/g', 420); });
outcome('chown to itself', function() { var s = fs.stat(dir + '/g'); return fs.chown(dir + '/g', s.uid, s.gid); });
outcome('utimes', function() { return fs.utimes(dir + '/g', 1, 2); });
outcome('readdir', function() { return fs.readdir(dir).sort(); });
outcome('readdir empty', function() { return fs.readdir(dir + '/d'); });
outcome('readdir missing', function() { return fs.readdir(dir + '/none'); });
outcome('readdir of a file', function() { return fs.readdir(dir + '/g'); });
outcome('unlink', function() { return fs.unlink(dir + '/s'); });
outcome('unlink missing', function() { return fs.unlink(dir + '/s'); });
outcome('rmdir not empty', function() { return fs.rmdir(dir); });
outcome('unlink dir link', function() { return fs.unlink(dir + '/sd'); });
outcome('rmdir', function() { return fs.rmdir(dir + '/d'); });
outcome('internalModuleStat dir', function() { return fs.internalModuleStat(dir); });
outcome('internalModuleStat file', function() { return fs.internalModuleStat(dir + '/g'); });
outcome('internalModuleStat missing', function() { return fs.internalModuleStat(dir + '/none'); });
outcome('internalModuleReadFile', function() { return fs.internalModuleReadFile(dir + '/g'); });
outcome('internalModuleReadFile missing', function() { return fs.internalModuleReadFile(dir + '/none'); }, String);
outcome('nul path', function() { return fs.stat(dir + '/g\u0000x'); }, function(s) { return typeof s; });
outcome('close non-number', function() { return fs.close('1'); });
outcome('open two arguments', function() { return fs.open('p', 0); });
outcome('rename one argument', function() { return fs.rename('p'); });
outcome('chown fraction', function() { return fs.chown('p', 1.5, 0); });
outcome('utimes string time', function() { return fs.utimes('p', '1', 0); });
fs.unlink(dir + '/f');
fs.unlink(dir + '/g');
