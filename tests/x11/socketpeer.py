#!/usr/bin/python3
"""Plays the other end of Vantorel's single-instance socket in tests.

  socketpeer.py flood PATH COUNT SECONDS
      opens COUNT connections to PATH, each retried for a moment while the
      queue is full, holds them for SECONDS, closes them and prints how many
      connected
  socketpeer.py silent PATH [LOCK]
      listens at PATH, holding LOCK's lock when given, accepts every
      connection and never answers, until killed
  socketpeer.py answer PATH
      listens at PATH and answers every connection as the program would,
      until killed
"""
import fcntl
import os
import resource
import socket
import sys
import time


def listen(path):
    if os.path.lexists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    os.chmod(path, 0o777)
    server.listen(16)
    print("listening", flush=True)
    return server


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "flood":
        count, seconds = int(sys.argv[3]), float(sys.argv[4])
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if soft < count + 16:
            resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        held = []
        for _ in range(count):
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            client.setblocking(False)
            for _ in range(100):
                try:
                    client.connect(path)
                    held.append(client)
                    break
                except BlockingIOError:
                    time.sleep(0.001)
                except OSError:
                    break
            else:
                client.close()
        time.sleep(seconds)
        for client in held:
            client.close()
        print(len(held))
    elif mode == "silent":
        lock = None
        if len(sys.argv) > 3:
            lock = open(sys.argv[3], "a")
            fcntl.flock(lock, fcntl.LOCK_EX)
        server = listen(path)
        held = []
        while True:
            held.append(server.accept()[0])
    elif mode == "answer":
        server = listen(path)
        while True:
            client = server.accept()[0]
            client.settimeout(1)
            try:
                client.recv(512)
                client.sendall(b"shown\n")
            except OSError:
                pass
            client.close()
    else:
        sys.exit(__doc__)


main()
