#!/usr/bin/env python3
"""Writes a one-channel AIFF-C test tone: make_aifc.py OUT ulaw|alaw|sowt RATE SECONDS.

mu-law and A-law files come from Python's own aifc writer. It cannot write little-endian
('sowt') samples, so those are written as uncompressed big-endian samples byte-swapped, and the
compression type is patched afterwards.
"""
import math
import struct
import sys
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)
import aifc  # noqa: E402

out, kind, rate, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
count = int(rate * seconds)
samples = [int(12000 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(count)]
order = "<" if kind == "sowt" else ">"
frames = b"".join(struct.pack(order + "h", s) for s in samples)

f = aifc.open(out, "wb")
f.aifc()
f.setnchannels(1)
f.setsampwidth(2)
f.setframerate(rate)
f.setcomptype(kind.encode() if kind != "sowt" else b"NONE", b"test tone")
f.writeframes(frames)
f.close()

if kind == "sowt":
    with open(out, "r+b") as g:
        data = g.read()
        at = data.index(b"COMM") + 8 + 18
        g.seek(at)
        g.write(b"sowt")
