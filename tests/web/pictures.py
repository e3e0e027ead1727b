"""Reading the game's screenshots (8-bit RGB or RGBA PNG, as its writer makes them) and telling
how far two are apart."""

import struct
import zlib


def decode_png(data):
    """(width, height, channels, rows of bytes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    width = height = channels = None
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError("only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def difference(a, b):
    """(mean difference of a colour channel 0..255, share of pixels off by more than 48 in some
    channel) between two pictures of one size."""
    wa, ha, ca, ra = decode_png(a)
    wb, hb, cb, rb = decode_png(b)
    if (wa, ha) != (wb, hb):
        raise ValueError("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
    total = 0
    off = 0
    # Every second pixel of every second row: plenty for a tolerance, a quarter of the time.
    for y in range(0, ha, 2):
        row_a, row_b = ra[y], rb[y]
        for x in range(0, wa, 2):
            worst = 0
            for c in range(3):
                d = abs(row_a[x * ca + c] - row_b[x * cb + c])
                total += d
                worst = max(worst, d)
            if worst > 48:
                off += 1
    samples = ((ha + 1) // 2) * ((wa + 1) // 2)
    return total / (3.0 * samples), off / float(samples)


def block_means(data, block=16):
    """The picture as the mean grey of each block x block square: outlines a pixel apart, as two
    rasterisers draw them, come out the same; a thing drawn or missing does not."""
    w, h, c, rows = decode_png(data)
    bw, bh = w // block, h // block
    sums = [0] * (bw * bh)
    for y in range(bh * block):
        row = rows[y]
        base = (y // block) * bw
        for x in range(0, bw * block, 2):
            at = x * c
            sums[base + x // block] += row[at] + row[at + 1] + row[at + 2]
    count = 3 * block * (block // 2)
    return bw, bh, [v / count for v in sums]


def block_difference(a, b, block=16):
    """The largest difference of a block's mean grey (0..255) between two pictures."""
    wa, ha, ma = block_means(a, block)
    wb, hb, mb = block_means(b, block)
    if (wa, ha) != (wb, hb):
        raise ValueError("sizes differ")
    return max(abs(x - y) for x, y in zip(ma, mb))


def mean_brightness(data):
    w, h, c, rows = decode_png(data)
    total = 0
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            total += row[x * c] + row[x * c + 1] + row[x * c + 2]
    return total / (3.0 * ((h + 3) // 4) * ((w + 3) // 4))
