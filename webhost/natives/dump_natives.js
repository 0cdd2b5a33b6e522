// Run by the packaged node binary: writes the library module texts it was
// built with, one file per id (OUT_DIR/<id>.js, "internal/x" in a folder).
// Fails when an id is missing or a text is not one-byte.
// usage: node dump_natives.js OUT_DIR ID...
'use strict';
var fs = require('fs');
var path = require('path');

var natives = process.binding('natives');
var outDir = process.argv[2];
var ids = process.argv.slice(3);

function mkdirs(dir) {
  if (fs.existsSync(dir)) return;
  mkdirs(path.dirname(dir));
  fs.mkdirSync(dir);
}

ids.forEach(function(id) {
  if (!Object.prototype.hasOwnProperty.call(natives, id)) {
    console.error('dump_natives: no library module ' + id);
    process.exit(1);
  }
  var text = natives[id];
  for (var i = 0; i < text.length; i++) {
    if (text.charCodeAt(i) > 0x7f) {
      console.error('dump_natives: ' + id + ' is not ASCII at ' + i);
      process.exit(1);
    }
  }
  var file = path.join(outDir, id + '.js');
  mkdirs(path.dirname(file));
  fs.writeFileSync(file, text, 'binary');
});
