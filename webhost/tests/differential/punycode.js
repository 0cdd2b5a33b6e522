// punycode: encoding and decoding labels and domains.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var punycode = R('punycode');
var t = R('./common.js');

t.each({
  'encode': function() { return [punycode.encode('mañana'), punycode.encode('☃-⌘'), punycode.encode('')]; },
  'decode': function() { return [punycode.decode('maana-pta'), punycode.decode('--dqo34k')]; },
  'toASCII': function() { return punycode.toASCII('mañana.com.bücher.example'); },
  'toUnicode': function() { return punycode.toUnicode('xn--maana-pta.com'); },
  'ucs2': function() { return [punycode.ucs2.decode('\ud834\udf06a'), punycode.ucs2.encode([0x1d306, 97])]; },
  'bad input': function() { return punycode.decode('\u0081'); },
  'version': function() { return punycode.version; }
});
