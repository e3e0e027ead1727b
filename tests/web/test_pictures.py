"""The screenshot comparison's own arithmetic: PNG rows under each filter decode to the pixels
they were made from (the game's writer's "up" rows through the whole-row path, with strides of
even and odd length), and the mean and square differences equal a plain pixel-by-pixel count.
Needs no browser; the arguments of the browser tests are taken and ignored."""

import random
import struct
import sys
import zlib

from pictures import block_difference, decode_png, difference


def paeth(left, up, corner):
    p = left + up - corner
    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
    return left if pa <= pb and pa <= pc else (up if pb <= pc else corner)


def encode(width, height, channels, rows, filters):
    """A PNG of the rows, row y filtered with filters[y % len(filters)]."""
    stride = width * channels
    raw = b""
    previous = bytes(stride)
    for y, row in enumerate(rows):
        kind = filters[y % len(filters)]
        out = bytearray([kind])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            predictor = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][kind]
            out.append((row[i] - predictor) & 255)
        raw += bytes(out)
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def picture(rng, width, height, channels):
    return [bytes(rng.randrange(256) for _ in range(width * channels)) for _ in range(height)]


def plain_difference(a, b, channels):
    total = off = samples = 0
    for y in range(0, len(a), 2):
        for x in range(0, len(a[0]) // channels, 2):
            apart = [abs(a[y][x * channels + c] - b[y][x * channels + c]) for c in range(3)]
            total += sum(apart)
            off += 1 if max(apart) > 48 else 0
            samples += 1
    return total / (3.0 * samples), off / float(samples)


def plain_block_difference(a, b, channels, block=16):
    def means(rows):
        width = len(rows[0]) // channels
        out = {}
        for y in range(len(rows) // block * block):
            for x in range(0, width // block * block, 2):
                at = x * channels
                key = (y // block, x // block)
                out[key] = out.get(key, 0) + sum(rows[y][at:at + 3])
        return {k: v / (3 * block * (block // 2)) for k, v in out.items()}
    ma, mb = means(a), means(b)
    return max(abs(ma[k] - mb[k]) for k in ma)


def main():
    rng = random.Random(5)
    problems = []
    for width, height, channels in ((13, 6, 3), (16, 5, 4), (7, 4, 3)):
        rows = picture(rng, width, height, channels)
        for filters in ([0, 2], [1], [3], [4], [0, 1, 2, 3, 4]):
            decoded = decode_png(encode(width, height, channels, rows, filters))
            if decoded != (width, height, channels, rows):
                problems.append("%dx%dx%d under filters %s decodes to other pixels" % (width, height, channels, filters))
    # Two pictures alike but for noise and one brighter square, as two rasterisers' frames.
    width, height = 64, 48
    for channels in (3, 4):
        a = picture(rng, width, height, channels)
        b = []
        for y, row in enumerate(a):
            line = bytearray(row)
            for i in range(len(line)):
                bright = 90 if 16 <= y < 32 and 32 <= i // channels < 48 else 0
                line[i] = max(0, min(255, line[i] + rng.randrange(-20, 21) + bright))
            b.append(bytes(line))
        pa, pb = encode(width, height, channels, a, [0, 2]), encode(width, height, channels, b, [2])
        got, want = difference(pa, pb), plain_difference(a, b, channels)
        if abs(got[0] - want[0]) > 1e-9 or abs(got[1] - want[1]) > 1e-9:
            problems.append("difference %s, counted pixel by pixel %s" % (got, want))
        got, want = block_difference(pa, pb), plain_block_difference(a, b, channels)
        if abs(got - want) > 1e-9 or want < 40:
            problems.append("block difference %s, counted pixel by pixel %s" % (got, want))
    for p in problems:
        print("FAILED: " + p)
    if problems:
        sys.exit(1)
    print("PNG rows decode under every filter; the differences equal a plain count")


if __name__ == "__main__":
    main()
