"""The runtime's changes to five library modules (see transform_natives.py
for how each kind of change is applied). Anchors are exact texts of the
packaged release; the replacements are this runtime's.

The runtime has no stream library, no timer binding, no util type checks
in native code, and its buffers are native objects rather than typed arrays
(BufferWrap: element access through getAt/setAt, views through subarray).
"""
from collections import namedtuple

Replace = namedtuple('Replace', 'anchor replacement')
ReplaceAll = namedtuple('ReplaceAll', 'anchor replacement')
IndexedAccess = namedtuple('IndexedAccess', 'start end name writes reads')

ELEMENT_NOTE = '// CVJS: Uint8Array[] -> BufferWrap.get()/set()\n'
WRAP_NOTE = '// CVJS: Uint8Array->BufferWrap\n'

BUFFER = ('low level replacement', [
    Replace(
        "function createBuffer(size) {\n"
        "  const ui8 = new Uint8Array(size);\n"
        "  Object.setPrototypeOf(ui8, Buffer.prototype);\n"
        "  return ui8;\n"
        "}\n",
        WRAP_NOTE +
        "function BufferWrap() {}\n"
        "BufferWrap.prototype.subarray = bindingObj.subarray;\n"
        "BufferWrap.prototype.getAt = bindingObj.getAt;\n"
        "BufferWrap.prototype.setAt = bindingObj.setAt;\n"
        "\n"
        "function createBuffer(size) {\n"
        "  const buffer = bindingObj.createBuffer(size);\n"
        "  Object.setPrototypeOf(buffer, Buffer.prototype);\n"
        "  return buffer;\n"
        "}\n"),
    Replace(
        "Object.setPrototypeOf(Buffer.prototype, Uint8Array.prototype);\n"
        "Object.setPrototypeOf(Buffer, Uint8Array);\n",
        WRAP_NOTE +
        "Object.setPrototypeOf(Buffer.prototype, BufferWrap.prototype);\n"
        "Object.setPrototypeOf(Buffer, BufferWrap);\n"),
    Replace(
        "Object.setPrototypeOf(SlowBuffer.prototype, Uint8Array.prototype);\n"
        "Object.setPrototypeOf(SlowBuffer, Uint8Array);\n",
        WRAP_NOTE +
        "Object.setPrototypeOf(SlowBuffer.prototype, BufferWrap.prototype);\n"
        "Object.setPrototypeOf(SlowBuffer, BufferWrap);\n"),
    # The binding's buffer carries no prototype of its own.
    Replace(
        "  if (length >= (Buffer.poolSize >>> 1))\n"
        "    return binding.createFromString(string, encoding);\n",
        "  if (length >= (Buffer.poolSize >>> 1)) {\n"
        "    const buffer = binding.createFromString(string, encoding);\n"
        "    Object.setPrototypeOf(buffer, Buffer.prototype);\n"
        "    return buffer;\n"
        "  }\n"),
    Replace(
        "  if (obj instanceof ArrayBuffer) {\n"
        "    return binding.createFromArrayBuffer(obj);\n"
        "  }\n",
        "  if (obj instanceof ArrayBuffer) {\n"
        "    " + WRAP_NOTE +
        "    obj = new Uint8Array(obj);\n"
        "  }\n"),
    IndexedAccess("function fromObject(obj) {\n", "// Static methods\n", 'b', 3, 0),
    # No ArrayBuffer stands behind a buffer: nothing to show as its parent,
    # and a view starts at offset 0 of itself.
    Replace(
        "Object.defineProperty(Buffer.prototype, 'parent', {\n"
        "  enumerable: true,\n"
        "  get: function() {\n"
        "    if (!(this instanceof Buffer))\n"
        "      return undefined;\n"
        "    if (this.byteLength === 0 ||\n"
        "        this.byteLength === this.buffer.byteLength) {\n"
        "      return undefined;\n"
        "    }\n"
        "    return this.buffer;\n"
        "  }\n"
        "});\n"
        "Object.defineProperty(Buffer.prototype, 'offset', {\n"
        "  enumerable: true,\n"
        "  get: function() {\n"
        "    if (!(this instanceof Buffer))\n"
        "      return undefined;\n"
        "    return this.byteOffset;\n"
        "  }\n"
        "});\n",
        WRAP_NOTE +
        "Object.defineProperty(Buffer.prototype, 'parent', {\n"
        "  enumerable: true,\n"
        "  get: function() {\n"
        "    return undefined;\n"
        "  }\n"
        "});\n"
        "Object.defineProperty(Buffer.prototype, 'offset', {\n"
        "  enumerable: true,\n"
        "  get: function() {\n"
        "    if (!(this instanceof Buffer))\n"
        "      return undefined;\n"
        "    return 0;\n"
        "  }\n"
        "});\n"),
    Replace(
        "  return this[offset];\n"
        "}, 'Buffer.get is deprecated. Use array indexes instead.');\n",
        "  " + ELEMENT_NOTE +
        "  return this.getAt(offset);\n"
        "}, 'Buffer.get is deprecated. Use array indexes instead.');\n"),
    Replace(
        "  return this[offset] = v;\n",
        "  " + ELEMENT_NOTE +
        "  this.setAt(offset, v);\n"
        "  return v;\n"),
    Replace(
        "Buffer.prototype.toJSON = function() {\n"
        "  return {\n"
        "    type: 'Buffer',\n"
        "    data: Array.prototype.slice.call(this, 0)\n"
        "  };\n"
        "};\n",
        "Buffer.prototype.toJSON = function() {\n"
        "  " + ELEMENT_NOTE +
        "  const data = new Array(this.length);\n"
        "  for (var i = 0; i < data.length; i++)\n"
        "    data[i] = this.getAt(i);\n"
        "  return {\n"
        "    type: 'Buffer',\n"
        "    data: data\n"
        "  };\n"
        "};\n"),
    Replace("function checkOffset(offset, ext, length) {\n",
            ELEMENT_NOTE + "function checkOffset(offset, ext, length) {\n"),
    IndexedAccess("function checkOffset(offset, ext, length) {\n", '', 'this', 34, 36),
])

FS = ('comment out some lines', [
    Replace("const Stream = require('stream').Stream;\n",
            "// const Stream = require('stream').Stream;\n"),
    Replace("const Readable = Stream.Readable;\n"
            "const Writable = Stream.Writable;\n",
            "// const Readable = Stream.Readable;\n"
            "// const Writable = Stream.Writable;\n"),
    Replace("util.inherits(ReadStream, Readable);\n"
            "fs.ReadStream = ReadStream;\n",
            "// util.inherits(ReadStream, Readable);\n"
            "// fs.ReadStream = ReadStream;\n"),
    Replace("util.inherits(WriteStream, Writable);\n"
            "fs.WriteStream = WriteStream;\n",
            "// util.inherits(WriteStream, Writable);\n"
            "// fs.WriteStream = WriteStream;\n"),
    Replace("util.inherits(SyncWriteStream, Stream);\n",
            "// util.inherits(SyncWriteStream, Stream);\n"),
])

MODULE = ('change searching path for global modules #456', [
    Replace("  var paths = [path.resolve(process.execPath, '..', '..', 'lib', 'node')];\n",
            "  var paths = [path.resolve(path.dirname(process.execPath), 'lib', 'node_modules')];\n"),
])

TIMERS = ('use browser implementation', [
    ReplaceAll(
        "const Timer = process.binding('timer_wrap').Timer;\n",
        "'use strict';\n"
        "\n"
        "exports.setTimeout = window.setTimeout.bind(window);\n"
        "exports.clearTimeout = window.clearTimeout.bind(window);\n"
        "exports.setInterval = window.setInterval.bind(window);\n"
        "exports.clearInterval = window.clearInterval.bind(window);\n"
        "\n"
        "exports.setImmediate = function(callback) {\n"
        "  const args = Array.prototype.slice.call(arguments, 1);\n"
        "  return exports.setTimeout.apply(null, [callback, 0].concat(args));\n"
        "};\n"
        "exports.clearImmediate = window.clearTimeout.bind(window);\n"),
])

UTIL = ('binding.isXXX() js side implementations', [
    Replace(
        "const binding = process.binding('util');\n",
        "const binding = process.binding('util');\n"
        "\n"
        "// CVJS: binding.isXXX() replacements\n"
        "binding.isArrayBuffer = function(value) { return value instanceof ArrayBuffer; };\n"
        "binding.isDataView = function(value) { return value instanceof DataView; };\n"
        "binding.isDate = function(value) { return value instanceof Date; };\n"
        "binding.isMap = function(value) { return value instanceof Map; };\n"
        "binding.isPromise = function(value) { return value instanceof Promise; };\n"
        "binding.isRegExp = function(value) { return value instanceof RegExp; };\n"
        "binding.isSet = function(value) { return value instanceof Set; };\n"
        "binding.isMapIterator = function(value) {\n"
        "  return Object.prototype.toString.call(value) === '[object Map Iterator]';\n"
        "};\n"
        "binding.isSetIterator = function(value) {\n"
        "  return Object.prototype.toString.call(value) === '[object Set Iterator]';\n"
        "};\n"),
])

# Module id -> (text of its "// MODIFIED: " line, changes in order).
CHANGES = {
    'buffer': BUFFER,
    'fs': FS,
    'module': MODULE,
    'timers': TIMERS,
    'util': UTIL,
}
