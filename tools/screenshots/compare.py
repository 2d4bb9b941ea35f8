#!/usr/bin/env python3
"""Compares the PNGs of two screenshot folders picture by picture: how many pixels differ
(by more than THRESHOLD in a channel, default 8), the largest difference, and where; for each
picture that differs, a DIFF_DIR/NAME copy with the changed pixels in magenta.
    compare.py BEFORE_DIR AFTER_DIR [DIFF_DIR] [THRESHOLD]"""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crop import read, write  # noqa: E402  (crop.py reads and writes plain PNGs)

before, after = sys.argv[1], sys.argv[2]
diff_dir = sys.argv[3] if len(sys.argv) > 3 else None
threshold = int(sys.argv[4]) if len(sys.argv) > 4 else 8
names = sorted(os.path.relpath(os.path.join(d, f), before) for d, _, fs in os.walk(before) for f in fs if f.endswith('.png'))
for name in names:
    other = os.path.join(after, name)
    if not os.path.exists(other):
        print(f'{name}: missing after'); continue
    w, h, bpp, a = read(os.path.join(before, name))
    w2, h2, bpp2, b = read(other)
    if (w, h) != (w2, h2):
        print(f'{name}: size {w}x{h} -> {w2}x{h2}'); continue
    changed, worst, box, marked = 0, 0, None, []
    for y in range(h):
        ra, rb = a[y], b[y]
        line = bytearray(rb)
        for x in range(w):
            d = max(abs(ra[x * bpp + c] - rb[x * bpp2 + c]) for c in range(3))
            if d > threshold:
                changed += 1
                worst = max(worst, d)
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
                line[x * bpp2:x * bpp2 + 3] = b'\xff\x00\xff'
        marked.append(bytes(line))
    where = f' in x {box[0]}-{box[2]}, y {box[1]}-{box[3]}' if box else ''
    print(f'{name}: {changed} of {w * h} pixels differ by more than {threshold}, at most {worst}{where}')
    if changed and diff_dir:
        path = os.path.join(diff_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write(path, w, h, bpp2, marked)
