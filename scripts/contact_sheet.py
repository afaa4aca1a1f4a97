#!/usr/bin/env python3
"""Tiles screenshots into one contact sheet, each shrunk by a whole factor (standard library only).

    scripts/contact_sheet.py OUT.png COLUMNS SHRINK IN1.png IN2.png ...
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: expected 8-bit RGB or RGBA"
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j * bpp:j * bpp + 3]) if False else line)
        prev = line
    # Keep RGB only.
    rgb = [bytes(b for k, b in enumerate(r) if k % bpp < 3) for r in rows]
    return width, height, rgb


def shrink(width, height, rows, factor):
    out = []
    for y in range(0, height - factor + 1, factor):
        line = bytearray()
        for x in range(0, width - factor + 1, factor):
            for ch in range(3):
                total = sum(rows[y + dy][(x + dx) * 3 + ch] for dy in range(factor) for dx in range(factor))
                line.append(total // (factor * factor))
        out.append(bytes(line))
    return width // factor, height // factor, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    out, columns, factor, inputs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    tiles = [shrink(*read_png(p), factor) for p in inputs]
    tw, th = tiles[0][0], tiles[0][1]
    gap = 4
    rows_count = (len(tiles) + columns - 1) // columns
    width, height = columns * tw + (columns + 1) * gap, rows_count * th + (rows_count + 1) * gap
    sheet = [bytearray(b"\x14\x1e\x2d" * width) for _ in range(height)]
    for i, (w, h, rows) in enumerate(tiles):
        ox = gap + (i % columns) * (tw + gap)
        oy = gap + (i // columns) * (th + gap)
        for y in range(min(h, th)):
            sheet[oy + y][ox * 3:(ox + min(w, tw)) * 3] = rows[y][:min(w, tw) * 3]
    write_png(out, width, height, [bytes(r) for r in sheet])


if __name__ == "__main__":
    main()
