// Timed by bootstrap_bench: the first read of cvjs runs the bootstrap; fs
// is then required as a page would.
var start = Date.now();
var runtime = cvjs;
var ready = Date.now();
runtime.require('fs');
var withFs = Date.now();
console.log('cvjs_ms=' + (ready - start) + ' fs_ms=' + (withFs - start));
window.close();
