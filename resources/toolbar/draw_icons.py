#!/usr/bin/env python3
"""Draws the toolbar face icons 101, 102 and 103 as 32 x 32, 16-colour icon files.

Each picture fills the top-left 16 x 16 pixels (a button face shows exactly that part);
every other pixel is transparent. Run from this folder to write 101.ico, 102.ico, 103.ico.
"""
import struct

# The standard 16-colour palette (index: red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, TEAL, RED, YELLOW, BLUE, CYAN = 0, 1, 2, 6, 9, 11, 12, 14
SIZE = 32


def blank():
    return [[None] * SIZE for _ in range(SIZE)]


def fill(px, left, top, right, bottom, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            px[y][x] = colour


def frame(px, left, top, right, bottom, colour):
    for x in range(left, right + 1):
        px[top][x] = px[bottom][x] = colour
    for y in range(top, bottom + 1):
        px[y][left] = px[y][right] = colour


def two_filled_squares():
    px = blank()
    fill(px, 1, 1, 9, 9, RED)
    frame(px, 1, 1, 9, 9, MAROON)
    fill(px, 6, 6, 14, 14, RED)
    frame(px, 6, 6, 14, 14, MAROON)
    return px


def two_square_outlines():
    px = blank()
    frame(px, 1, 1, 9, 9, RED)
    frame(px, 2, 2, 8, 8, RED)
    frame(px, 6, 6, 14, 14, RED)
    frame(px, 7, 7, 13, 13, RED)
    return px


def six_swatches():
    px = blank()
    colours = [RED, YELLOW, GREEN, BLUE, TEAL, CYAN]  # row by row, two columns
    for i, colour in enumerate(colours):
        column, row = i % 2, i // 2
        left, top = 1 + column * 7, 1 + row * 5
        fill(px, left, top, left + 6, top + 4, BLACK)
        fill(px, left + 1, top + 1, left + 5, top + 3, colour)
    return px


def icon_file(px):
    """A one-image icon file: 4-bit colour bitmap plus the transparency mask, bottom-up."""
    xor_rows, and_rows = [], []
    for row in reversed(px):
        nibbles = [0 if c is None else c for c in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for c in row:
            bits = (bits << 1) | (1 if c is None else 0)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    for ident, draw in ((101, two_filled_squares), (102, two_square_outlines), (103, six_swatches)):
        with open(f"{ident}.ico", "wb") as out:
            out.write(icon_file(draw()))
