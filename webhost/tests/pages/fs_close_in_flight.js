// The page closes the window with 1,000 requests still in flight: the host
// ends cleanly and every request is freed (the sanitizer build checks).
var fs = cvjs.process.binding('fs'), buffer = cvjs.process.binding('buffer');
var fd = fs.open(cvjs.process.argv[1], 0, 0);
for (var i = 0; i < 1000; i++) {
  var req = new fs.FSReqWrap();
  req.oncomplete = function() {};
  if (i % 2) fs.stat(cvjs.process.argv[1], req);
  else fs.read(fd, buffer.createFromString(new Array(1025).join('.'), 'binary'), 0, 1024, 0, req);
}
console.log('ok - 1,000 requests posted');
window.close();
