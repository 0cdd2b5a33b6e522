// console: the arguments formatted as util.format does (placeholders,
// objects inspected, extra arguments appended).
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var Buffer = R('buffer').Buffer;

console.log('%s is %d', 'x', 5);
console.log('%d%% of %s', '42.5', 'it', 'extra', 7);
console.log('%j and %j', { a: [1, 'b'] }, 'text');
console.log({ a: 1, b: [1, 2, { c: 'd' }], f: function named() {} });
console.log([1, 'two', null, undefined, true]);
console.log('plain', null, undefined, true, 3.5, '%s');
console.log('%x is no placeholder', 1);
console.log(new Buffer('hi'));
console.info('%s from info', 'printed');
console.log();
console.log('%s');
