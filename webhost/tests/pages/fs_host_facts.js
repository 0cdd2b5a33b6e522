// The fs binding against what the host's own tools say of the same files
// (oracle.js is written by the test driver: stat(1) and ls -f of a fresh
// folder). Also leaves writes far into sparse files and an ownership change
// for the driver to check with its own reading.
var fs = cvjs.process.binding('fs');
var c = cvjs.process.binding('constants');

function Stats(dev, mode, nlink, uid, gid, rdev, blksize, ino, size, blocks, atim, mtim, ctim) {
  this.dev = dev; this.mode = mode; this.nlink = nlink; this.uid = uid; this.gid = gid;
  this.ino = ino; this.size = size; this.atim = atim; this.mtim = mtim; this.ctim = ctim;
}
fs.FSInitialize(Stats);

// Whole milliseconds of "seconds.nanoseconds", nanoseconds below a
// millisecond dropped.
function milliseconds(text) {
  var parts = text.split('.');
  return Number(parts[0]) * 1000 + Math.floor(Number((parts[1] || '0').slice(0, 3)));
}

function fields(st) {
  return [st.mode.toString(16), st.size, st.nlink, st.uid, st.gid, st.atim, st.mtim, st.ctim, st.ino, st.dev].join(' ');
}
function expected(line) {
  var f = line.split(' ');
  return [f[0], f[1], f[2], f[3], f[4], milliseconds(f[5]), milliseconds(f[6]), milliseconds(f[7]), f[8], f[9]].join(' ');
}

var pending = 0;
function whenDone() { if (--pending === 0) console.log('ok - asynchronous checks finished'); }

Object.keys(oracle.stat).forEach(function(name) {
  var path = oracle.dir + '/' + name;
  var stat = name === 'link' ? fs.lstat : fs.stat;
  checkEqual('stat of ' + name + ' (sync)', fields(stat(path)), expected(oracle.stat[name]));
  var req = new fs.FSReqWrap();
  pending++;
  req.oncomplete = function(err, st) {
    checkEqual('stat of ' + name + ' (async)', err === null && fields(st), expected(oracle.stat[name]));
    whenDone();
  };
  stat(path, req);
});

checkEqual('readdir lists what ls -f lists', fs.readdir(oracle.dir).sort().join('/'), oracle.ls.sort().join('/'));
checkEqual('readdir keeps the directory order', fs.readdir(oracle.dir).join('/'), oracle.ls.join('/'));

// Writes far past 2 GiB land where asked, on both roads.
function writeAt(name, text, position, async) {
  var fd = fs.open(oracle.dir + '/' + name, c.O_WRONLY | c.O_CREAT, 420);
  if (!async) {
    checkEqual('write at ' + position + ' (sync)', fs.writeString(fd, text, position, 'utf8'), text.length);
    fs.close(fd);
    return;
  }
  var req = new fs.FSReqWrap();
  pending++;
  req.oncomplete = function(err, written) {
    checkEqual('write at ' + position + ' (async)', err + ' ' + written, 'null ' + text.length);
    fs.close(fd);
    whenDone();
  };
  fs.writeString(fd, text, position, 'utf8', req);
}
writeAt('sparse-sync', 'far', 3e9, false);
writeAt('sparse-sync', 'mid', 2147483653, false);
writeAt('sparse-async', 'far', 3e9, true);
writeAt('sparse-async', 'mid', 2147483653, true);

// Ownership to 1000:1000 (the driver checks it when it runs as root).
var req = new fs.FSReqWrap();
pending++;
req.oncomplete = function(err) {
  checkEqual('chown to 1000 (async)', err, oracle.root ? null : err);
  whenDone();
};
fs.chown(oracle.dir + '/owned', 1000, 1000, req);
