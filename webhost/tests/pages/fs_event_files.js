// Real changes in a fresh folder reach FSEvent's onchange with the names
// touched: files and a sub-folder made, written, moved and removed, and a
// watched file reporting its own name. Each step waits for its events. A
// watch starts on the loop thread; the first change after a start goes the
// asynchronous road, which the loop thread takes up after the start.
var process = cvjs.process;
var fs = process.binding('fs');
var c = process.binding('constants');
var FSEvent = process.binding('fs_event_wrap').FSEvent;

var root = '/tmp/webhost-watch-' + process.pid + '-' + Date.now();
fs.mkdir(root, 493);
function append(path, text) {
  var fd = fs.open(path, c.O_WRONLY | c.O_CREAT | c.O_APPEND, 420);
  fs.writeString(fd, text, null, 'binary');
  fs.close(fd);
}

// Opens (creating) path on the asynchronous road, then closes it.
function createAfterStart(path) {
  var req = new fs.FSReqWrap();
  req.oncomplete = function(error, fd) { fs.close(fd); };
  fs.open(path, c.O_WRONLY | c.O_CREAT, 420, req);
}

var steps = [
  ['create a file', function() { createAfterStart(root + '/a'); }, ['rename a']],
  ['write to it', function() { append(root + '/a', 'text'); }, ['change a']],
  ['move it', function() { fs.rename(root + '/a', root + '/b'); }, ['rename a', 'rename b']],
  ['remove it', function() { fs.unlink(root + '/b'); }, ['rename b']],
  ['make a folder', function() { fs.mkdir(root + '/sub', 493); }, ['rename sub']],
  ['remove the folder', function() { fs.rmdir(root + '/sub'); }, ['rename sub']],
];
console.log('1..' + (steps.length + 2));

var seen = [];
var folderWatch = new FSEvent();
folderWatch.onchange = function(status, event, filename) {
  seen.push(status === 0 ? event + ' ' + filename : 'status ' + status);
  var step = steps[0];
  if (!step[2].every(function(e) { return seen.indexOf(e) >= 0; })) return;
  console.log('ok - ' + step[0] + ': ' + step[2].join(', '));
  steps.shift();
  seen = [];
  if (steps.length) steps[0][1](); else watchAFile();
};
folderWatch.start(root, true, false);
steps[0][1]();

function watchAFile() {
  folderWatch.close();
  append(root + '/file.txt', '');
  var fileWatch = new FSEvent();
  fileWatch.onchange = function(status, event, filename) {
    console.log((status === 0 && event === 'change' && filename === 'file.txt' ? 'ok' : 'not ok') +
                ' - a watched file reports its own name (' + [status, event, filename] + ')');
    fileWatch.close();
    fs.unlink(root + '/file.txt');
    fs.rmdir(root);
    console.log('ok - the folder is left empty and removed');
  };
  fileWatch.start(root + '/file.txt', true, false);
  var fd = fs.open(root + '/file.txt', c.O_WRONLY | c.O_APPEND, 420);
  var req = new fs.FSReqWrap();
  req.oncomplete = function() { fs.close(fd); };
  fs.writeString(fd, 'more', null, 'binary', req);
}
