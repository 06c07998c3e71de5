"""Small pictures of known shapes, written as 24-bit BMP files with their resolution."""

import struct


def write_bmp(path, width, height, rows, dpi):
    """rows: height rows of width (r, g, b) triples, top row first."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(stride - len(line))
    ppm = round(dpi / 0.0254)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), ppm, ppm, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def objects_picture(path):
    """A grey disc with antialiased edges and a dark square with a square hole, on white paper."""
    width, height = 240, 160
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # The disc's coverage of the pixel, from 4 x 4 samples.
            inside = sum((x + (i + 0.5) / 4 - 60) ** 2 + (y + (j + 0.5) / 4 - 80) ** 2 < 45 ** 2
                         for i in range(4) for j in range(4))
            grey = round(255 - inside / 16 * (255 - 70))
            if 130 <= x < 210 and 40 <= y < 120 and not (155 <= x < 185 and 65 <= y < 95):
                grey = 20
            row.append((grey, grey, grey))
        rows.append(row)
    write_bmp(path, width, height, rows, 300)


def outline_picture(path):
    """A black rectangle's outline, two pixels wide, on white: a contour to fill from inside."""
    width, height = 120, 90
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            on_frame = 10 <= x < 100 and 15 <= y < 75 and not (12 <= x < 98 and 17 <= y < 73)
            row.append((0, 0, 0) if on_frame else (255, 255, 255))
        rows.append(row)
    write_bmp(path, width, height, rows, 200)


def blocks_picture(path, size, count):
    """A size x size scan at 300 dpi with `count` dark blocks along its diagonal: each file of a
    set different, large enough that measuring it takes a moment."""
    white = bytes((255, 255, 255))
    dark = bytes((30, 30, 30))
    block = size // (2 * count + 1)
    stride = (size * 3 + 3) & ~3
    lines = []
    for y in range(size):
        k = y // block
        line = bytearray(white * size)
        if k % 2 == 1 and k < 2 * count:
            line[k * block * 3:(k + 1) * block * 3] = dark * block
        lines.append(bytes(line) + bytes(stride - size * 3))
    body = b"".join(reversed(lines))
    ppm = round(300 / 0.0254)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(body), ppm, ppm, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)
