// The file-system work both runtimes are measured on, through the library's
// fs module as pages call it: the web host's benchmark evaluates it in a
// page (cvjs.require('fs')) and calls the functions; the reference node
// runs it as a script (cases below) and prints each case's seconds as JSON.
// `dir` is set on the first line by the caller: a folder holding "file"
// (16 MiB), "big" (50 MiB) and "many" (10,000 entries).
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var fs = R('fs');
var Buffer = R('buffer').Buffer;
var chunk = new Buffer(64 * 1024);

function check(err) { if (err) throw new Error(String(err)); }

function statBatch(n) { for (var i = 0; i < n; i++) fs.statSync(dir + '/file'); }
function openCloseBatch(n) { for (var i = 0; i < n; i++) fs.closeSync(fs.openSync(dir + '/file', 'r')); }
function readFile16() { return fs.readFileSync(dir + '/file').length; }
function readdirBig() { return fs.readdirSync(dir + '/many').length; }
function asyncChain(n, finished) {
  var left = n;
  function next(err) {
    check(err);
    if (left-- === 0) return finished && finished();
    fs.stat(dir + '/file', next);
  }
  next();
}
function asyncParallel(n, finished) {
  var left = n;
  function done(err) {
    check(err);
    if (--left === 0 && finished) finished();
  }
  for (var i = 0; i < n; i++) fs.stat(dir + '/file', done);
}
// "big" to "copy" in 64 KiB reads and writes, each waiting for the last.
function copyBig(finished) {
  fs.open(dir + '/big', 'r', function(err, source) {
    check(err);
    fs.open(dir + '/copy', 'w', function(err, target) {
      check(err);
      function step() {
        fs.read(source, chunk, 0, chunk.length, null, function(err, n) {
          check(err);
          if (n > 0) return fs.write(target, chunk, 0, n, null, function(err) { check(err); step(); });
          fs.close(source, function() { fs.close(target, function() { if (finished) finished(); }); });
        });
      }
      step();
    });
  });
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
      run(round);
    };
    round();
  };
  asyncCase('asyncChain', function(then) { asyncChain(10000, then); }, 5, function() {
    asyncCase('asyncParallel', function(then) { asyncParallel(10000, then); }, 5, function() {
      asyncCase('copyBig', copyBig, 5, function() { console.log(JSON.stringify(results)); });
    });
  });
}
