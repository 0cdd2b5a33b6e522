// Closing the page emits "exit" on the process object with its exit code.
var process = cvjs.process;
process.exitCode = 7;
process.on('exit', function(code) {
  console.log((code === 7 ? 'ok' : 'not ok') + ' - exit is emitted with process.exitCode (' + code + ')');
  console.log((process._exiting ? 'ok' : 'not ok') + ' - the process is exiting');
  process.nextTick(function() { console.log('not ok - no tick runs once exiting'); });
});
window.close();
