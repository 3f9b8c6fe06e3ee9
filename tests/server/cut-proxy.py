#!/usr/bin/env python3
"""A TCP relay for the online tests that loses the network once, as a real one does.

Usage: cut-proxy.py HOST PORT AFTER. Relays every connection made to it to HOST:PORT and prints
the port it listens at. AFTER seconds after the first match start has come through (the
server's "start" message, which a WebSocket server sends unmasked), it cuts every connection
through it at once and prints "cut"; the connections made after go on undisturbed.
"""

import socket
import sys
import threading

target = (sys.argv[1], int(sys.argv[2]))
after = float(sys.argv[3])
live = []
lock = threading.Lock()
state = {"armed": True}


def cut():
    with lock:
        for each in live:
            try:
                each.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        live.clear()
    print("cut", flush=True)


def pump(source, sink, watch):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            if watch and b'"type":"start"' in data:
                with lock:
                    armed, state["armed"] = state["armed"], False
                if armed:
                    threading.Timer(after, cut).start()
            sink.sendall(data)
    except OSError:
        pass
    for each in (source, sink):
        try:
            each.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen()
print(listener.getsockname()[1], flush=True)
while True:
    client, _ = listener.accept()
    try:
        server = socket.create_connection(target)
    except OSError:
        client.close()
        continue
    with lock:
        live.extend([client, server])
    threading.Thread(target=pump, args=(client, server, False), daemon=True).start()
    threading.Thread(target=pump, args=(server, client, True), daemon=True).start()
