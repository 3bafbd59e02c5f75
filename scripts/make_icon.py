#!/usr/bin/env python3
"""Draws the game's icon as a PNG of the given size.

The shapes are those of apps/ridgeline/ridgeline.svg (a ridge under a gun sight, on an
olive tile with round corners), in the SVG's 256-unit square, so the bitmap and the
scalable icon stay one picture. Pure Python, so the build needs no image library."""
import argparse
import struct
import zlib

UNITS = 256.0
CORNER = 40.0
TILE = (61, 74, 52)
RIDGE = (30, 38, 25)
SIGHT = (232, 217, 168)
RIDGE_POINTS = [(0, 200), (60, 140), (95, 170), (150, 110), (200, 160), (256, 130), (256, 256), (0, 256)]
SIGHT_CENTRE = (128.0, 100.0)
SIGHT_RADIUS = 56.0
SIGHT_STROKE = 10.0
# The sight's four ticks as rectangles (x0, y0, x1, y1).
SIGHT_TICKS = [(52, 95, 96, 105), (160, 95, 204, 105), (123, 24, 133, 68), (123, 132, 133, 176)]


def in_tile(x, y):
    cx = min(max(x, CORNER), UNITS - CORNER)
    cy = min(max(y, CORNER), UNITS - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER**2


def in_polygon(x, y, points):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def in_sight(x, y):
    distance = ((x - SIGHT_CENTRE[0]) ** 2 + (y - SIGHT_CENTRE[1]) ** 2) ** 0.5
    if abs(distance - SIGHT_RADIUS) <= SIGHT_STROKE / 2:
        return True
    return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in SIGHT_TICKS)


def colour_at(x, y):
    """The colour at a point of the 256-unit square, or None outside the tile."""
    if not in_tile(x, y):
        return None
    if in_sight(x, y):
        return SIGHT
    if in_polygon(x, y, RIDGE_POINTS):
        return RIDGE
    return TILE


def draw(size, samples=3):
    """RGBA rows; each pixel averages samples x samples points, so edges are smooth."""
    scale = UNITS / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) * scale, (py + (sy + 0.5) / samples) * scale)
                    if c:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered:
                row += bytes((r // covered, g // covered, b // covered, 255 * covered // samples**2))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    pixels = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("output")
    args = parser.parse_args()
    if not 16 <= args.size <= 1024:
        parser.error("--size must be between 16 and 1024")
    with open(args.output, "wb") as out:
        out.write(png(args.size, draw(args.size)))


if __name__ == "__main__":
    main()
