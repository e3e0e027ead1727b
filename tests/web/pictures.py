"""Reading the game's screenshots (8-bit RGB or RGBA PNG, as its writer makes them) and telling
how far two are apart."""

import operator
import struct
import zlib
from itertools import accumulate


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
    # Bytes added in place without carries: the even bytes and the odd bytes each have a free
    # byte beside them for the carry, which the mask drops.
    even = int.from_bytes(b"\x00\xff" * (stride // 2) + b"\x00" * (stride % 2), "big")
    odd = int.from_bytes(b"\xff\x00" * (stride // 2) + b"\xff" * (stride % 2), "big")
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 0:
            rows.append(bytes(line))
            previous = line
            continue
        if kind == 2:
            # "Up", the game's writer's filter for every row but the first: whole rows at once.
            x = int.from_bytes(line, "big")
            y = int.from_bytes(previous, "big")
            total = (((x & even) + (y & even)) & even) | (((x & odd) + (y & odd)) & odd)
            line = bytearray(total.to_bytes(stride, "big"))
            rows.append(bytes(line))
            previous = line
            continue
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


def decoded(picture):
    """A picture as decode_png gives it, from PNG bytes or already decoded."""
    return decode_png(picture) if isinstance(picture, (bytes, bytearray)) else picture


def _sampled(row, channels, channel, step):
    """One channel of every step-th pixel of a row."""
    return row[channel::channels * step]


def difference(a, b):
    """(mean difference of a colour channel 0..255, share of pixels off by more than 48 in some
    channel) between two pictures of one size (PNG bytes or decoded)."""
    wa, ha, ca, ra = decoded(a)
    wb, hb, cb, rb = decoded(b)
    if (wa, ha) != (wb, hb):
        raise ValueError("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
    total = 0
    off = 0
    # Every second pixel of every second row: plenty for a tolerance, a quarter of the time.
    for y in range(0, ha, 2):
        row_a, row_b = ra[y], rb[y]
        apart = [list(map(abs, map(operator.sub, _sampled(row_a, ca, c, 2), _sampled(row_b, cb, c, 2))))
                 for c in range(3)]
        total += sum(map(sum, apart))
        off += sum(1 for worst in map(max, *apart) if worst > 48)
    samples = ((ha + 1) // 2) * ((wa + 1) // 2)
    return total / (3.0 * samples), off / float(samples)


def block_means(data, block=16):
    """The picture as the mean grey of each block x block square: outlines a pixel apart, as two
    rasterisers draw them, come out the same; a thing drawn or missing does not."""
    w, h, c, rows = decoded(data)
    bw, bh = w // block, h // block
    half = block // 2
    sums = []
    for by in range(bh):
        # Every second pixel's red, green and blue, summed down the block's rows, then along
        # each block's columns.
        columns = [0] * ((bw * block + 1) // 2)
        for y in range(by * block, (by + 1) * block):
            row = rows[y][:bw * block * c]
            for channel in range(3):
                columns = list(map(operator.add, columns, _sampled(row, c, channel, 2)))
        running = [0] + list(accumulate(columns))
        sums.extend(running[(bx + 1) * half] - running[bx * half] for bx in range(bw))
    count = 3 * block * half
    return bw, bh, [v / count for v in sums]


def block_difference(a, b, block=16):
    """The largest difference of a block's mean grey (0..255) between two pictures (PNG bytes or
    decoded)."""
    wa, ha, ma = block_means(a, block)
    wb, hb, mb = block_means(b, block)
    if (wa, ha) != (wb, hb):
        raise ValueError("sizes differ")
    return max(abs(x - y) for x, y in zip(ma, mb))


def mean_brightness(data):
    w, h, c, rows = decoded(data)
    total = 0
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            total += row[x * c] + row[x * c + 1] + row[x * c + 2]
    return total / (3.0 * ((h + 3) // 4) * ((w + 3) // 4))
