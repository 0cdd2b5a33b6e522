console.log('ok - ran up to the throw');
setTimeout(function() { console.log('ok - later tasks still run'); }, 1);
throw new Error('thrown on purpose');
