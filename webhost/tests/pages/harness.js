// Checks for page tests; the runner counts the lines they print.
function plan(count) { console.log('1..' + count); }
function check(name, condition) { console.log((condition ? 'ok - ' : 'not ok - ') + name); }
function checkEqual(name, actual, expected) {
  var same = actual === expected;
  console.log((same ? 'ok - ' : 'not ok - ') + name +
              (same ? '' : ' (got ' + JSON.stringify(actual) + ', expected ' + JSON.stringify(expected) + ')'));
}
