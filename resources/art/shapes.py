"""Smooth shapes for the pictures: each shape is a signed distance (negative
inside, in pixels) of a point, and paint() blends a colour into a canvas by
how much of each pixel the shape covers, so edges come out anti-aliased.
Shapes combine with union, cut and shifted; the letters of the picture
buttons' words are strokes of a rounded sans serif (word())."""
import math

from imaging import mix


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(left, top, right, bottom, radius=0.0):
    """A rectangle with rounded corners."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius

    def distance(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0), max(dy, 0))
        return outside + min(max(dx, dy), 0) - radius
    return distance


def _segment_distance(x, y, x0, y0, x1, y1):
    vx, vy = x1 - x0, y1 - y0
    length = vx * vx + vy * vy
    t = 0 if length == 0 else max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / length))
    return math.hypot(x - x0 - t * vx, y - y0 - t * vy)


def stroke(points, width):
    """A polyline drawn with a round pen."""
    segments = list(zip(points, points[1:])) or [(points[0], points[0])]

    def distance(x, y):
        return min(_segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments) - width / 2
    return distance


def arc_points(cx, cy, rx, ry, start, end, steps=16):
    """Points along an ellipse from angle start to end (degrees, 0 at the
    right, counted clockwise as the screen's y grows downwards)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def polygon(points):
    def distance(x, y):
        inside = False
        nearest = float("inf")
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            nearest = min(nearest, _segment_distance(x, y, x0, y0, x1, y1))
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return -nearest if inside else nearest
    return distance


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def paint(canvas, shape, colour, bounds=None, opacity=1.0):
    """Blends colour over every pixel of bounds (left, top, right, bottom;
    default the whole canvas) by the share of it the shape covers."""
    left, top, right, bottom = bounds or (0, 0, canvas.width, canvas.height)
    for y in range(max(int(top), 0), min(int(math.ceil(bottom)), canvas.height)):
        row = canvas.pixels[y]
        for x in range(max(int(left), 0), min(int(math.ceil(right)), canvas.width)):
            cover = min(max(0.5 - shape(x + 0.5, y + 0.5), 0.0), 1.0) * opacity
            if cover > 0:
                row[x] = colour if cover >= 1 else mix(row[x], colour, cover)


# The letters of the picture buttons, as strokes in a cell 10 units wide and
# 14 high (the baseline at 14), each with its advance.
_LETTERS = {
    "A": ([[(0.5, 14), (5, 0), (9.5, 14)], [(2.2, 9), (7.8, 9)]], 10),
    "C": ([arc_points(5.3, 7, 4.6, 7, -50, -310)], 9.5),
    "G": ([arc_points(5.3, 7, 4.6, 7, -50, -330), [(9.6, 8.6), (9.6, 13.2)], [(6.2, 8.6), (9.6, 8.6)]], 10),
    "I": ([[(1.2, 0), (1.2, 14)]], 2.4),
    "E": ([[(8, 0), (1, 0), (1, 14), (8, 14)], [(1, 7), (6.8, 7)]], 9),
    "L": ([[(1, 0), (1, 14), (7.8, 14)]], 8.5),
    "N": ([[(1, 14), (1, 0), (9, 14), (9, 0)]], 10),
    "O": ([arc_points(5.3, 7, 4.4, 7, 0, 360, 28)], 10.6),
    "P": ([[(1, 14), (1, 0), (5.2, 0)] + arc_points(5.2, 3.9, 3.6, 3.9, -90, 90, 10) + [(1, 7.8)]], 9.3),
    "S": ([[(8.4, 2.0)] + arc_points(4.8, 3.7, 3.7, 3.7, -30, -270, 12)
           + arc_points(4.8, 10.3, 3.9, 3.7, -90, 150, 12)], 9.6),
    "T": ([[(0.2, 0), (9.2, 0)], [(4.7, 0), (4.7, 14)]], 9.4),
    "R": ([[(1, 14), (1, 0), (5.2, 0)] + arc_points(5.2, 3.9, 3.6, 3.9, -90, 90, 10) + [(1, 7.8)],
           [(5, 7.8), (9, 14)]], 9.6),
    "V": ([[(0.5, 0), (5, 14), (9.5, 0)]], 10),
    "X": ([[(0.8, 0), (9.2, 14)], [(9.2, 0), (0.8, 14)]], 10),
}


def word(text, left, baseline, height, weight=2.2):
    """The word in capitals, its cap height `height` pixels, starting at left."""
    scale = height / 14
    strokes, x = [], left
    for letter in text:
        paths, advance = _LETTERS[letter]
        for path in paths:
            strokes.append(stroke([(x + px * scale, baseline - height + py * scale) for px, py in path],
                                  weight * scale))
        x += (advance + 1.6) * scale
    return union(*strokes), x - 1.6 * scale


def word_width(text, height):
    return sum(_LETTERS[c][1] + 1.6 for c in text) * height / 14 - 1.6 * height / 14


def files():
    return {}
