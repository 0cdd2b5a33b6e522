// events: listeners, once, order, removal, the error event and limits.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var EventEmitter = R('events');
var t = R('./common.js');

t.each({
  'order and arguments': function() {
    var e = new EventEmitter(), seen = [];
    e.on('x', function(a, b) { seen.push('first ' + a + b); });
    e.on('x', function() { seen.push('second ' + arguments.length); });
    return [e.emit('x', 1, 2), e.emit('none'), seen];
  },
  'once': function() {
    var e = new EventEmitter(), count = 0;
    e.once('x', function() { count++; });
    e.emit('x'); e.emit('x');
    return [count, e.listenerCount ? e.listenerCount('x') : EventEmitter.listenerCount(e, 'x')];
  },
  'remove while emitting': function() {
    var e = new EventEmitter(), seen = [];
    function a() { seen.push('a'); e.removeListener('x', b); }
    function b() { seen.push('b'); }
    e.on('x', a); e.on('x', b);
    e.emit('x'); e.emit('x');
    return seen;
  },
  'newListener and removeListener events': function() {
    var e = new EventEmitter(), seen = [];
    e.on('newListener', function(name) { seen.push('new ' + name); });
    e.on('removeListener', function(name) { seen.push('removed ' + name); });
    function f() {}
    e.on('y', f); e.removeListener('y', f);
    return seen;
  },
  'removeAllListeners': function() {
    var e = new EventEmitter();
    e.on('a', function() {}); e.on('b', function() {});
    e.removeAllListeners('a');
    var one = e.listeners('a').length + ',' + e.listeners('b').length;
    e.removeAllListeners();
    return [one, e.listeners('b').length];
  },
  'error without listener': function() { return new EventEmitter().emit('error', new Error('boom')); },
  'error without error object': function() { return new EventEmitter().emit('error', 'plain'); },
  'error with listener': function() {
    var e = new EventEmitter(), got;
    e.on('error', function(err) { got = err.message; });
    e.emit('error', new Error('handled'));
    return got;
  },
  'max listeners': function() {
    var e = new EventEmitter();
    e.setMaxListeners(1);
    return [e.getMaxListeners(), EventEmitter.defaultMaxListeners];
  },
  'bad listener': function() { return new EventEmitter().on('x', 'not a function'); },
  'inherited emitter': function() {
    function Child() { EventEmitter.call(this); }
    R('util').inherits(Child, EventEmitter);
    var c = new Child(), got;
    c.on('hi', function(v) { got = v; });
    c.emit('hi', 'there');
    return got;
  }
});
