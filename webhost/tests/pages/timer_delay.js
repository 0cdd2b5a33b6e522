// A timer's delay counts from the setTimeout call, even when the page spent
// a while loading before it.
var start = Date.now();
while (Date.now() - start < 300) {}
var set = Date.now();
setTimeout(function() {
  var waited = Date.now() - set;
  // Date.now and the timer clock may differ by a millisecond or so.
  console.log((waited >= 190 ? 'ok - ' : 'not ok - ') + 'the delay counts from the call (waited ' + waited + ' ms)');
  window.close();
}, 200);
