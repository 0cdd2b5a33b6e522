// A .js page is one script; it defines its own checks.
function check(name, condition) { console.log((condition ? 'ok - ' : 'not ok - ') + name); }
check('a script page has an empty title', document.title === '');
setTimeout(function() {
  check('script pages get timers too', true);
  // No close: the host ends when nothing is left to do.
}, 1);
