var srcSaw = order.join();
order.push('src');
