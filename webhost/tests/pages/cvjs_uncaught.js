// An exception nobody catches reaches process.emit('uncaughtException', message).
function check(name, condition) { console.log((condition ? 'ok - ' : 'not ok - ') + name); }
console.log('1..2');
var process = cvjs.process;
process.emit = function(type, message) {
  if (type === 'exit') return;  // emitted at unload, after the throw
  check('emit gets the event name', type === 'uncaughtException');
  check('and the message as its only argument',
        arguments.length === 2 && message === 'Uncaught Error: not caught');
};
throw new Error('not caught');
