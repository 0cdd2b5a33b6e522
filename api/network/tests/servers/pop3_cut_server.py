#!/usr/bin/python3
"""A POP3 server on 127.0.0.1 that misbehaves one way, for argv[1]:
  cut   answers LIST and RETR in part, then closes the connection;
  whole answers them completely, as the control;
  mute  accepts connections and never sends its greeting.
Prints its port on the first line."""
import socket
import sys
import threading

MESSAGE = b'Subject: cut\r\n\r\nfirst line\r\nsecond line\r\n'


def serve(conn, mode):
    with conn:
        if mode == 'mute':
            while conn.recv(4096):
                pass
            return
        conn.sendall(b'+OK ready\r\n')
        for line in conn.makefile('rb'):
            command = line.strip().split(b' ')[0].upper()
            if command == b'CAPA':
                conn.sendall(b'+OK\r\nUSER\r\n.\r\n')
            elif command == b'LIST':
                conn.sendall(b'+OK 2 messages\r\n1 %d\r\n' % len(MESSAGE))
                if mode == 'cut':
                    return
                conn.sendall(b'2 7\r\n.\r\n')
            elif command == b'RETR':
                conn.sendall(b'+OK message follows\r\n' + MESSAGE[:20])
                if mode == 'cut':
                    return
                conn.sendall(MESSAGE[20:] + b'.\r\n')
            elif command == b'QUIT':
                conn.sendall(b'+OK bye\r\n')
                return
            else:
                conn.sendall(b'+OK\r\n')


def main():
    mode = sys.argv[1]
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, mode), daemon=True).start()


if __name__ == '__main__':
    main()
