// The file-system work both runtimes are measured on, through the fs
// binding itself: the web host's benchmark evaluates it in a page and calls
// the functions; the reference node runs it as a script (cases below) and
// prints each case's seconds as JSON. `dir` is set on the first line by the
// caller: a folder holding "file" (16 MiB) and "many" (10,000 entries).
var proc = typeof cvjs !== 'undefined' ? cvjs.process : process;
var fs = proc.binding('fs');
var bufferBinding = proc.binding('buffer');
fs.FSInitialize(function Stats(dev, mode, nlink, uid, gid, rdev, blksize, ino, size) {
  this.mode = mode; this.size = size;
});
var big = typeof cvjs !== 'undefined'
    ? bufferBinding.createFromString(new Array(16 * 1024 * 1024 + 1).join('.'), 'binary')
    : new Buffer(16 * 1024 * 1024);

function statBatch(n) { for (var i = 0; i < n; i++) fs.stat(dir + '/file'); }
function openCloseBatch(n) { for (var i = 0; i < n; i++) fs.close(fs.open(dir + '/file', 0, 0)); }
function readFile16() {
  var fd = fs.open(dir + '/file', 0, 0);
  var size = fs.fstat(fd).size, done = 0;
  while (done < size) done += fs.read(fd, big, done, size - done, done);
  fs.close(fd);
  return done;
}
function readdirBig() { return fs.readdir(dir + '/many').length; }
function asyncChain(n, finished) {
  var left = n;
  function next() {
    if (left-- === 0) return finished && finished();
    var req = new fs.FSReqWrap();
    req.oncomplete = next;
    fs.stat(dir + '/file', req);
  }
  next();
}
function asyncParallel(n, finished) {
  var left = n;
  for (var i = 0; i < n; i++) {
    var req = new fs.FSReqWrap();
    req.oncomplete = function() { if (--left === 0 && finished) finished(); };
    fs.stat(dir + '/file', req);
  }
}

if (typeof cvjs === 'undefined') {
  var seconds = function(start) { var t = process.hrtime(start); return t[0] + t[1] / 1e9; };
  var timed = function(run, reps) {
    run();
    var start = process.hrtime();
    for (var i = 0; i < reps; i++) run();
    return seconds(start) / reps;
  };
  var results = {
    statBatch: timed(function() { statBatch(1000); }, 20),
    openCloseBatch: timed(function() { openCloseBatch(1000); }, 20),
    readFile16: timed(readFile16, 10),
    readdirBig: timed(readdirBig, 10),
  };
  var asyncCase = function(name, run, reps, then) {
    var start, left = reps + 1;
    var round = function() {
      if (left-- === reps) start = process.hrtime();
      if (left < 0) { results[name] = seconds(start) / reps; return then(); }
      run(10000, round);
    };
    round();
  };
  asyncCase('asyncChain', asyncChain, 5, function() {
    asyncCase('asyncParallel', asyncParallel, 5, function() { console.log(JSON.stringify(results)); });
  });
}
