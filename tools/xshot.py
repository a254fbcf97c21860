#!/usr/bin/env python3
"""xshot.py OUT.png [DISPLAY]: the whole X screen as a PNG, through xwd.

For playing the game in a real window on a machine without a screen: Xvfb gives the display, xdotool the
mouse, this the picture (no image library needed)."""
import os, struct, subprocess, sys, zlib
out = sys.argv[1]
env = dict(os.environ)
if len(sys.argv) > 2: env["DISPLAY"] = sys.argv[2]
data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, env=env, check=True).stdout
h = struct.unpack(">25I", data[:100])
header_size, w, hgt, bpp, ncolors, bpl = h[0], h[4], h[5], h[11], h[19], h[12]
byte_order = h[7]
off = header_size + ncolors * 12
rows = []
st = max(1, bpp // 8)
for y in range(hgt):
    row = data[off + y * bpl: off + (y + 1) * bpl]
    px = bytearray()
    for x in range(w):
        p = row[x * st:x * st + 4] + b"\0"
        if byte_order == 0: b, g, r = p[0], p[1], p[2]
        else: r, g, b = p[1], p[2], p[3]
        px += bytes((r, g, b))
    rows.append(b"\x00" + bytes(px))
raw = zlib.compress(b"".join(rows), 6)
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, hgt, 8, 2, 0, 0, 0)) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")
open(out, "wb").write(png)
