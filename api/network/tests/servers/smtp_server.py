"""Loopback SMTP server for the mail wrapper tests, on aiosmtpd.

Prints its port on the first line of standard output. Each message is
written to --out as N.envelope (the sender, then one recipient a line) and
N.data (the bytes as received, after the closing dot line is removed).
--starttls offers STARTTLS; --implicit speaks TLS from the start.
"""
import argparse
import itertools
import os
import signal
import socket
import ssl
import threading

from aiosmtpd.controller import Controller


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.numbers = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        number = next(self.numbers)
        base = os.path.join(self.folder, str(number))
        with open(base + '.data.tmp', 'wb') as data:
            data.write(envelope.original_content or b'')
        with open(base + '.envelope', 'w', encoding='utf-8') as lines:
            lines.write('\n'.join([envelope.mail_from] + envelope.rcpt_tos) + '\n')
        os.rename(base + '.data.tmp', base + '.data')
        return '250 OK'


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', required=True)
    parser.add_argument('--cert')
    parser.add_argument('--key')
    parser.add_argument('--starttls', action='store_true')
    parser.add_argument('--implicit', action='store_true')
    options = parser.parse_args()
    context = None
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
    tls = {}
    if options.starttls:
        tls = {'tls_context': context, 'require_starttls': True}
    elif options.implicit:
        tls = {'ssl_context': context}
    controller = Controller(Recorder(options.out), hostname='127.0.0.1', port=free_port(), **tls)
    controller.start()
    print(controller.port, flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    stop.wait()
    controller.stop()


if __name__ == '__main__':
    main()
