// Shared by the buffer pages: the binding set up on a bare prototype, hex
// in and out, and table rows of [name, function, expected] where an
// exception counts as 'throws: <message>'.
var binding = cvjs.process.binding('buffer');
var proto = {};
var bindingObj = {};
binding.setupBufferJS(proto, bindingObj);

function buf(hex) {
  var b = binding.createFromString(hex, 'hex');
  Object.setPrototypeOf(b, proto);
  return b;
}
function wrap(b) {
  if (b !== undefined) Object.setPrototypeOf(b, proto);
  return b;
}
function hex(b) { return b.hexSlice(); }
function sub(b, start, end) { return wrap(bindingObj.subarray.call(b, start, end)); }

function outcome(fn) {
  try {
    return fn();
  } catch (e) {
    return 'throws: ' + e.message;
  }
}
function runTables(tables) {
  var rows = [];
  tables.forEach(function(table) { rows = rows.concat(table); });
  plan(rows.length);
  rows.forEach(function(row) { checkEqual(row[0], outcome(row[1]), row[2]); });
}
