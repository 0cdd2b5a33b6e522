// Shared by the differential scripts: each result is printed as one JSON
// line [case, value] so that the two runtimes' outputs compare line by line.
'use strict';

// The result of fn, or what it threw as "throws <name>: <message>".
function attempt(fn) {
  try {
    return fn();
  } catch (e) {
    return 'throws ' + e.name + ': ' + e.message;
  }
}

exports.attempt = attempt;

exports.out = function(name, value) {
  console.log(JSON.stringify([name, value === undefined ? '<undefined>' : value]));
};

// Prints the result of every function of cases under its key.
exports.each = function(cases) {
  Object.keys(cases).forEach(function(name) {
    exports.out(name, attempt(cases[name]));
  });
};
