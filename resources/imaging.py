"""Pixels for the suite's artwork, and the file formats the resource compiler
takes: 24-bit BMP, 32-bit ICO and animated GIF. Pure Python, no packages."""
import struct


def rgb(value):
    """0xRRGGBB as an (r, g, b) tuple."""
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def mix(a, b, t):
    """The colour t of the way from a to b (0 <= t <= 1)."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Canvas:
    """A width x height picture of (r, g, b) pixels and an alpha plane
    (255 opaque, 0 transparent), row 0 at the top."""

    def __init__(self, width, height, fill=(255, 255, 255), alpha=255):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]
        self.alpha = [[alpha] * width for _ in range(height)]

    def put(self, x, y, colour, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour
            self.alpha[y][x] = alpha

    def fill(self, left, top, right, bottom, colour, alpha=255):
        """Fills [left, right) x [top, bottom)."""
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour
                self.alpha[y][x] = alpha

    def frame(self, left, top, right, bottom, colour, thickness=1):
        for t in range(thickness):
            self.fill(left + t, top + t, right - t, top + t + 1, colour)
            self.fill(left + t, bottom - t - 1, right - t, bottom - t, colour)
            self.fill(left + t, top + t, left + t + 1, bottom - t, colour)
            self.fill(right - t - 1, top + t, right - t, bottom - t, colour)

    def vertical_gradient(self, left, top, right, bottom, start, end):
        span = max(bottom - top - 1, 1)
        for y in range(top, bottom):
            self.fill(left, y, right, y + 1, mix(start, end, (y - top) / span))

    def rounded(self, left, top, right, bottom, radius, inside):
        """Calls inside(x, y) for every pixel of the rounded rectangle."""
        for y in range(top, bottom):
            for x in range(left, right):
                dx = max(left + radius - x - 0.5, 0, x + 0.5 - (right - radius))
                dy = max(top + radius - y - 0.5, 0, y + 0.5 - (bottom - radius))
                if dx * dx + dy * dy <= radius * radius:
                    inside(x, y)

    def disc(self, cx, cy, radius, colour):
        for y in range(int(cy - radius), int(cy + radius) + 2):
            for x in range(int(cx - radius), int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for w in range(width):
                self.put(round(x), round(y) + w, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.put(left + x, top + y, other.pixels[y][x], other.alpha[y][x])


def write_bmp(path, canvas):
    """A bottom-up 24-bit BMP; alpha is dropped."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for r, g, b in canvas.pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


def write_ico(path, canvases):
    """An icon with one 32-bit image per canvas (alpha plus AND mask)."""
    images = []
    for canvas in canvases:
        xor = bytearray()
        for y in reversed(range(canvas.height)):
            for x in range(canvas.width):
                r, g, b = canvas.pixels[y][x]
                xor += bytes((b, g, r, canvas.alpha[y][x]))
        mask_stride = ((canvas.width + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(canvas.height)):
            row = bytearray(mask_stride)
            for x in range(canvas.width):
                if canvas.alpha[y][x] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 32, 0,
                           len(xor) + len(mask), 0, 0, 0, 0)
        images.append((canvas, info + bytes(xor) + bytes(mask)))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for canvas, blob in images:
        out += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        out += blob
    with open(path, "wb") as f:
        f.write(bytes(out))


def _palette(frames):
    """One global palette of at most 256 colours for all frames: the colours
    themselves when they fit, else a 6x6x6 cube."""
    colours = sorted({p for frame in frames for row in frame.pixels for p in row})
    if len(colours) <= 256:
        return colours, {c: i for i, c in enumerate(colours)}
    levels = [0, 51, 102, 153, 204, 255]
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    index = {}
    for c in colours:
        index[c] = (round(c[0] / 51) * 36) + (round(c[1] / 51) * 6) + round(c[2] / 51)
    return cube, index


def _lzw(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    size = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code, size = end + 1, min_code_size + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 255)
    return bytes(out)


def write_gif(path, frames, delays_cs, loop=0, disposals=None, offsets=None):
    """An animated GIF89a: one frame per canvas, each with its delay in
    hundredths of a second (None: no graphic control extension), looping
    `loop` times (0: for ever). disposals gives each frame's disposal method
    (default 1, left in place), offsets each frame's (left, top) on the
    logical screen (default (0, 0)); the screen holds every frame."""
    disposals = disposals or [1] * len(frames)
    offsets = offsets or [(0, 0)] * len(frames)
    width = max(left + frame.width for frame, (left, _) in zip(frames, offsets))
    height = max(top + frame.height for frame, (_, top) in zip(frames, offsets))
    palette, index = _palette(frames)
    bits = max(1, (len(palette) - 1).bit_length())
    palette = palette + [(0, 0, 0)] * ((1 << bits) - len(palette))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for colour in palette:
        out += bytes(colour)
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", loop) + b"\0"
    for frame, delay, disposal, (left, top) in zip(frames, delays_cs, disposals, offsets):
        if delay is not None:
            out += b"\x21\xf9\x04" + bytes(((disposal & 7) << 2,)) + struct.pack("<H", delay) + b"\0\0"
        out += b"\x2c" + struct.pack("<HHHHB", left, top, frame.width, frame.height, 0)
        min_code_size = max(2, bits)
        data = _lzw([index[p] for row in frame.pixels for p in row], min_code_size)
        out.append(min_code_size)
        for at in range(0, len(data), 255):
            chunk = data[at:at + 255]
            out.append(len(chunk))
            out += chunk
        out.append(0)
    out.append(0x3B)
    with open(path, "wb") as f:
        f.write(bytes(out))
