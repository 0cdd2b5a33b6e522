// string_decoder: characters split across writes, in each encoding.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var StringDecoder = R('string_decoder').StringDecoder;
var Buffer = R('buffer').Buffer;
var t = R('./common.js');

// Writes the bytes one by one, then ends.
function bytewise(encoding, bytes) {
  var decoder = new StringDecoder(encoding), parts = [];
  bytes.forEach(function(b) { parts.push(decoder.write(new Buffer([b]))); });
  parts.push(decoder.end());
  return parts;
}

t.each({
  'utf8 whole': function() { return new StringDecoder('utf8').write(new Buffer('añ€😀')); },
  'utf8 split': function() { return bytewise('utf8', [0x61, 0xc3, 0xb1, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x98, 0x80]); },
  'utf8 incomplete at end': function() { return bytewise('utf8', [0x61, 0xe2, 0x82]); },
  'utf8 invalid': function() { return bytewise('utf8', [0xff, 0x61, 0x80]); },
  'ucs2 split': function() { return bytewise('ucs2', [0x61, 0x00, 0x3d, 0xd8, 0x00, 0xde]); },
  'base64 split': function() { return bytewise('base64', [0x61, 0x62, 0x63, 0x64]); },
  'hex': function() { return bytewise('hex', [0x00, 0xff]); },
  'binary': function() { return new StringDecoder('binary').write(new Buffer([0xe9, 0x41])); },
  'default encoding': function() { return new StringDecoder().encoding; },
  'unknown encoding': function() { return new StringDecoder('nope'); },
  'end with bytes': function() { var d = new StringDecoder('utf8'); d.write(new Buffer([0xe2])); return d.end(new Buffer([0x82, 0xac])); }
});
