// buffer: construction, encodings, element access, slicing, the integer
// and float readers and writers, searching, comparing and the errors.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var Buffer = R('buffer').Buffer;
var SlowBuffer = R('buffer').SlowBuffer;
var t = R('./common.js');

function bytes(buffer) { return buffer.toJSON().data; }

var text = 'añ€😀\u0000z';
var encodings = ['utf8', 'ucs2', 'utf16le', 'ascii', 'binary', 'hex', 'base64'];

t.each({
  'from number': function() { var b = new Buffer(4); b.fill(0); return [b.length, bytes(b)]; },
  'from negative and NaN': function() { return [new Buffer(-1).length, new Buffer(NaN).length]; },
  'from array': function() { return bytes(new Buffer([1, 256, -1, 3.7, '5', 'x'])); },
  'from array-like': function() { return bytes(new Buffer({ length: 3, 0: 9, 1: 8, 2: 7 })); },
  'from buffer': function() { var a = new Buffer('ab'), b = new Buffer(a); b[0] = 0x7a; return [a.toString(), b.toString()]; },
  'from json': function() { return new Buffer({ type: 'Buffer', data: [104, 105] }).toString(); },
  'from bad value': function() { return new Buffer(null); },
  'encodings round trip': function() {
    return encodings.map(function(e) { var b = new Buffer(text, e); return [e, b.length, b.toString(e)]; });
  },
  'encoding names': function() { return ['UTF-8', 'Hex', 'raw', 'nope', ''].map(Buffer.isEncoding); },
  'unknown encoding': function() { return new Buffer('x').toString('nope'); },
  'hex odd': function() { return bytes(new Buffer('abc', 'hex')); },
  'base64 lenient': function() { return [new Buffer('YW Jj\nZA', 'base64').toString(), new Buffer('-_8', 'base64').toString('hex')]; },
  'byteLength': function() { return encodings.map(function(e) { return Buffer.byteLength(text, e); }); },
  'large string': function() { var s = new Array(6000).join('xy'); var b = new Buffer(s); return [b.length, b.toString() === s, b instanceof Buffer]; },
  'indexed access': function() {
    var b = new Buffer([1, 2, 3]);
    b[0] = 300; b[1] = -1; b[5] = 9;
    return [b[0], b[1], b[2], b[3], b[5], b.length];
  },
  'slice shares': function() {
    var b = new Buffer('abcdef'), s = b.slice(1, -2);
    s[0] = 0x42;
    return [s.toString(), b.toString(), b.slice(-2).toString(), b.slice(4, 2).length, b.slice().length];
  },
  'write': function() {
    var b = new Buffer(8); b.fill(0x2e);
    return [b.write('héllo', 1), b.write('zz', 6, 5), b.write('ffee', 0, 'hex'), b.toString('binary')];
  },
  'write past the end': function() { return new Buffer(2).write('x', 5); },
  'toString ranges': function() { var b = new Buffer('hello'); return [b.toString('utf8', 1, 3), b.toString('utf8', 3, 1), b.toString(undefined, 2)]; },
  'unsigned readers': function() {
    var b = new Buffer([0x01, 0x02, 0x03, 0x04, 0xff, 0xfe]);
    return [b.readUInt8(4), b.readUInt16LE(0), b.readUInt16BE(0), b.readUInt32LE(0), b.readUInt32BE(2),
            b.readUIntLE(0, 6), b.readUIntBE(1, 3)];
  },
  'signed readers': function() {
    var b = new Buffer([0xff, 0xfe, 0x80, 0x00, 0x7f, 0x01]);
    return [b.readInt8(0), b.readInt16LE(0), b.readInt16BE(2), b.readInt32LE(0), b.readInt32BE(2),
            b.readIntLE(0, 6), b.readIntBE(0, 3)];
  },
  'float readers': function() {
    var b = new Buffer([0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f]);
    return [b.readFloatLE(0), b.readFloatBE(0), b.readDoubleLE(4)];
  },
  'writers': function() {
    var b = new Buffer(24); b.fill(0);
    b.writeUInt8(0xab, 0); b.writeUInt16LE(0x1234, 1); b.writeUInt16BE(0x1234, 3);
    b.writeUInt32LE(0xdeadbeef, 5); b.writeInt32BE(-2, 9); b.writeInt8(-128, 13);
    b.writeInt16LE(-300, 14); b.writeIntLE(-123456, 16, 3); b.writeUIntBE(0x010203, 19, 3);
    b.writeFloatLE(0.1, 20);
    return b.toString('hex');
  },
  'doubles': function() { var b = new Buffer(8); b.writeDoubleBE(Math.PI, 0); return [b.toString('hex'), b.readDoubleBE(0)]; },
  'read out of range': function() { return new Buffer(2).readUInt32LE(0); },
  'read out of range unchecked': function() { return new Buffer([1, 2]).readUInt8(5, true); },
  'write out of bounds value': function() { return new Buffer(2).writeUInt8(256, 0); },
  'write out of range': function() { return new Buffer(2).writeUInt16LE(1, 1); },
  'fill': function() {
    var b = new Buffer(7);
    b.fill('ab'); var first = b.toString();
    b.fill(0x41, 2, 4); var second = b.toString();
    b.fill(300); return [first, second, bytes(b)];
  },
  'fill out of range': function() { return new Buffer(2).fill(0, 0, 5); },
  'indexOf': function() {
    var b = new Buffer('abcabc€');
    return [b.indexOf('c'), b.indexOf('c', 3), b.indexOf('ca'), b.indexOf(new Buffer('bc'), -3), b.indexOf(0x62),
            b.indexOf('€'), b.indexOf('zz'), b.indexOf(''), b.indexOf('YWJj', 0, 'base64')];
  },
  'indexOf bad value': function() { return new Buffer('a').indexOf({}); },
  'compare and equals': function() {
    var a = new Buffer([1, 2]), b = new Buffer([1, 2, 3]), c = new Buffer([2]);
    return [Buffer.compare(a, b), Buffer.compare(c, a), a.compare(a), a.equals(new Buffer([1, 2])), a.equals(b)];
  },
  'compare non-buffer': function() { return Buffer.compare('a', new Buffer(1)); },
  'concat': function() {
    return [Buffer.concat([new Buffer('ab'), new Buffer('cd')]).toString(), Buffer.concat([new Buffer('abc')], 2).toString(),
            Buffer.concat([]).length];
  },
  'concat non-array': function() { return Buffer.concat('x'); },
  'copy': function() {
    var a = new Buffer('abcdef'), b = new Buffer('123456');
    var n = a.copy(b, 2, 1, 4);
    a.copy(a, 0, 2);
    return [n, b.toString(), a.toString()];
  },
  'toJSON and isBuffer': function() {
    return [JSON.stringify(new Buffer('hi')), Buffer.isBuffer(new Buffer(0)), Buffer.isBuffer('x'), Buffer.isBuffer({})];
  },
  'inspect': function() { var b = new Buffer(60); b.fill(1); return b.inspect(); },
  'SlowBuffer': function() { var s = new SlowBuffer(3); s.fill(7); return [s.length, bytes(s), s instanceof SlowBuffer]; },
  'get and set': function() { var b = new Buffer([5, 6]); b.set(1, 9); return [b.get(0), b.get(1)]; },
  'poolSize and kMaxLength': function() { return [Buffer.poolSize, R('buffer').kMaxLength]; },
  // Sizes, offsets and values as pages compute them: fractions and
  // numeric strings.
  'fractional sizes': function() {
    return [new Buffer(1.5).length, new Buffer(5000.5).length, new SlowBuffer(2.5).length, new Buffer(10 * 3 / 4).length];
  },
  'fractional slice': function() {
    var b = new Buffer('abcdefghij');
    return [b.slice(0, 10 / 3).toString(), b.slice(1.5, 4.5).toString(), b.slice(-2.5).toString(),
            b.slice('2', '5').toString(), b.slice(NaN, 3).toString()];
  },
  'fractional copy': function() {
    var t = new Buffer(6); t.fill(0);
    var n = new Buffer('xyz').copy(t, '2', '1');
    var m = new Buffer('abc').copy(t, 0.5, 1.9, 2.9);
    return [n, m, bytes(t)];
  },
  'element values': function() {
    var c = new Buffer(6); c.fill(0);
    c[0] = '7'; c[1] = 1.9; c[2] = -1.5; c[3] = 256.5; c[4] = ' 0x10 '; c[5] = 'x';
    return bytes(c);
  },
  'fractional toString, write and fill': function() {
    var b = new Buffer('abcdefghij'), w = new Buffer(6); w.fill(0x2e);
    var f = new Buffer(6); f.fill(0); f.fill(1, 1.5, 3.5);
    return [b.toString('utf8', 1.5, 4.9), b.toString('hex', '1', '3'), b.utf8Slice(1.5, '4'),
            w.write('ab', 1.5), w.utf8Write('zz', 3.5, 1.7), w.toString(), bytes(f)];
  },
  'fractional readers and search': function() {
    var b = new Buffer([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    return [b.readUInt32LE(1.5), b.readUInt8('2'), b.readInt16BE(0.9), b.indexOf(3.7), b.indexOf(5, 2.5),
            b.indexOf('\u0004', '1')];
  },
  'fractional writers': function() {
    var b = new Buffer(12); b.fill(0);
    b.writeUInt16LE(0x1234, 0.5); b.writeDoubleBE(1, 2.7); b.writeUInt8(7.9, '11');
    return bytes(b);
  }
});
