console.log('ok - started');
setInterval(function() {}, 5);
