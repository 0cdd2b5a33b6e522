// The library's fs.watch over the fs_event_wrap binding: a change in a
// fresh folder arrives as a 'change' event with the file name, and a missing
// path as an 'error' whose code is ENOENT, after which the module has closed
// the watch itself (the page then ends by itself).
var fs = cvjs.require('fs');
var process = cvjs.process;
console.log('1..4');
function check(name, condition, detail) {
  console.log((condition ? 'ok - ' : 'not ok - ') + name + (condition ? '' : ' (' + detail + ')'));
}

var root = '/tmp/webhost-watch-module-' + process.pid + '-' + Date.now();
fs.mkdirSync(root);
var watcher = fs.watch(root);
watcher.on('change', function(event, filename) {
  if (filename !== 'made') return;
  check('a file made in the folder: rename, with its name', event === 'rename', event);
  watcher.close();
  fs.unlinkSync(root + '/made');
  fs.rmdirSync(root);
  watchMissing();
});
// The watch starts on the loop thread; the write goes after it there.
fs.writeFile(root + '/made', 'text', function(error) {
  check('the file is written', !error, error);
});

function watchMissing() {
  var missing = fs.watch(root + '/missing');
  missing.on('error', function(error) {
    check('a missing path: ENOENT', error.code === 'ENOENT', error.code);
    check('named in the message', error.message.indexOf('watch ' + root + '/missing') === 0,
          error.message);
  });
}
