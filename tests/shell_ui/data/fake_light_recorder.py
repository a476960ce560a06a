#!/usr/bin/env python3
# Stands in for tavlin-light-recorder in window tests: when told to capture (command 1) it sends six
# spectrum frames, the first moving values 0-3 from 0 to 100 and the rest the same, then the bands
# 1, 2, 3, 4, 5, 6; it ends on command 5 or when the program's end of the channel closes.
import socket
import struct
import sys

channel = socket.socket(fileno=int(sys.argv[1].split("=", 1)[1]))


def send(kind, payload):
    channel.send(struct.pack("=II", kind, len(payload)) + payload)


while True:
    datagram = channel.recv(4096)
    if not datagram:
        break
    kind, length = struct.unpack("=II", datagram[:8])
    if kind != 100:
        continue
    command, _ = struct.unpack("=ii", datagram[8:16])
    if command == 1:
        frame = [100, 100, 100, 100] + [0] * 496
        for _ in range(6):
            send(1, struct.pack("=500i", *frame))
        send(2, bytes([1, 2, 3, 4, 5, 6]))
    if command == 5:
        break
