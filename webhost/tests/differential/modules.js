// Module resolution from the script's folder: a relative file, a folder
// with index.js, a folder with package.json, node_modules, JSON, the cache
// and what is not found.
var R = typeof cvjs !== 'undefined' ? cvjs.require : require;
var t = R('./common.js');

t.each({
  'relative file': function() { return R('./fixtures/relative').name; },
  'with extension': function() { return R('./fixtures/relative.js').name; },
  'folder with index.js': function() { return R('./fixtures/folder').name; },
  'folder with package.json': function() { return R('./fixtures/packaged').name; },
  'node_modules': function() { return R('./fixtures/nested/user').found; },
  'json': function() { return R('./fixtures/data.json'); },
  'cached': function() { return R('./fixtures/relative') === R('./fixtures/relative.js'); },
  'module fields': function() {
    var m = R('./fixtures/relative');
    return [m.dirnameTail, m.filenameTail, m.idTail, m.loadedDuringLoad, m.parentIsSet];
  },
  'resolve': function() { return R.resolve('./fixtures/folder').split('/').slice(-3).join('/'); },
  'not found': function() { return R('./fixtures/none'); },
  'not found in node_modules': function() { return R('no-such-package'); },
  'library module': function() { return typeof R('events'); },
  'cycle': function() { return R('./fixtures/cycle_a').seen; }
});
