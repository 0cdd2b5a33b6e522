// The natives binding serves the embedded module texts in table order.
function check(name, condition) { console.log((condition ? 'ok - ' : 'not ok - ') + name); }
var natives = cvjs.process.binding('natives');
check('every module id, in table order',
      Object.keys(natives).join() ===
      'assert,buffer,constants,events,fs,module,os,path,process,punycode,querystring,' +
      'string_decoder,timers,url,util,vm,internal/cluster,internal/freelist,internal/module,' +
      'internal/util');
check('a changed module starts with its modified line',
      natives.buffer.indexOf('// MODIFIED: low level replacement\n') === 0);
check('an unchanged module is a library text', natives.path.indexOf("'use strict';") === 0);
check('the binding is made once per page', cvjs.process.binding('natives') === natives);
