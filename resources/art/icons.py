"""The suite's pictograms, drawn smooth into any square of a canvas: one per
navigation button, module, registry cleaner tab, privacy cleaner tab and the
drive. Each is designed on a grid of 32 units and drawn in one main colour
with a lighter companion for its inner parts, so that every picture of the
suite speaks the same flat, rounded language."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from imaging import mix  # noqa: E402
from shapes import arc_points, box, cut, disc, paint, polygon, ring, stroke, union  # noqa: E402
import theme  # noqa: E402


class Grid:
    """The 32-unit grid laid on the square (left, top, size) of a canvas."""

    def __init__(self, canvas, left, top, size):
        self.canvas, self.left, self.top, self.scale = canvas, left, top, size / 32
        self.bounds = (left - 1, top - 1, left + size + 1, top + size + 1)

    def p(self, x, y):
        return (self.left + x * self.scale, self.top + y * self.scale)

    def u(self, length):
        return length * self.scale

    def pts(self, points):
        return [self.p(x, y) for x, y in points]

    def fill(self, shape, colour, opacity=1.0):
        paint(self.canvas, shape, colour, self.bounds, opacity)

    # Shapes in grid units.
    def disc(self, x, y, r):
        return disc(*self.p(x, y), self.u(r))

    def ring(self, x, y, r, w):
        return ring(*self.p(x, y), self.u(r), self.u(w))

    def box(self, l, t, r, b, radius=0):
        return box(*self.p(l, t), *self.p(r, b), self.u(radius))

    def line(self, points, w):
        return stroke(self.pts(points), self.u(w))

    def poly(self, points):
        return polygon(self.pts(points))

    def arc(self, x, y, r, start, end, w, steps=16):
        return stroke(self.pts(arc_points(x, y, r, r, start, end, steps)), self.u(w))


def light(colour):
    return mix(colour, theme.WHITE, 0.72)


# -- the navigation column ---------------------------------------------------

def home(g, c):
    g.fill(g.poly([(16, 4), (29, 15.5), (25.5, 15.5), (25.5, 28), (6.5, 28), (6.5, 15.5), (3, 15.5)]), c)
    g.fill(g.box(13, 18, 19, 28, 1), light(c))
    g.fill(g.box(21, 6, 24.5, 12), c)


def settings(g, c):
    teeth = [g.line([(16 + 9.5 * dx, 16 + 9.5 * dy), (16 + 13 * dx, 16 + 13 * dy)], 4.6)
             for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7071, 0.7071), (-0.7071, 0.7071),
                            (0.7071, -0.7071), (-0.7071, -0.7071))]
    g.fill(cut(union(g.disc(16, 16, 10.5), *teeth), g.disc(16, 16, 4.5)), c)


def duplicate(g, c):
    g.fill(g.box(4, 3, 20, 23, 2), light(c))
    g.fill(cut(g.box(4, 3, 20, 23, 2), g.box(6.2, 5.2, 17.8, 20.8, 1)), c)
    g.fill(g.box(11, 9, 28, 29, 2), c)
    for y in (15, 19.5, 24):
        g.fill(g.line([(15, y), (24, y)], 1.8), theme.WHITE)


def scheduler(g, c):
    g.fill(g.disc(16, 17, 13), c)
    g.fill(g.disc(16, 17, 10.2), theme.WHITE)
    g.fill(g.line([(16, 10), (16, 17), (21.5, 20)], 2.6), c)
    for x in (8, 24):
        g.fill(g.line([(x - 2.5, 3.5), (x + 2.5, 5.5)] if x < 16 else [(x + 2.5, 3.5), (x - 2.5, 5.5)], 3), c)


def freshline(g, c):
    g.fill(g.arc(16, 16, 10, 200, 340, 3.6), c)
    g.fill(g.arc(16, 16, 10, 20, 160, 3.6), c)
    g.fill(g.poly([(23, 3.5), (30, 11.5), (20.5, 13)]), c)
    g.fill(g.poly([(9, 28.5), (2, 20.5), (11.5, 19)]), c)


def reports(g, c):
    g.fill(g.poly([(6, 3), (20, 3), (27, 10), (27, 29), (6, 29)]), c)
    g.fill(g.poly([(20, 3), (27, 10), (20, 10)]), light(c))
    g.fill(g.box(10, 19, 13, 25), theme.WHITE)
    g.fill(g.box(15, 15, 18, 25), theme.WHITE)
    g.fill(g.box(20, 12, 23, 25), theme.WHITE)


def export(g, c):
    g.fill(cut(g.box(3, 10, 24, 29, 2.5), g.box(6, 13, 21, 26, 1)), c)
    g.fill(g.line([(12, 20), (25, 8)], 3.2), c)
    g.fill(g.poly([(18.5, 4), (29, 3), (28, 13.5)]), c)


def product_info(g, c):
    g.fill(g.disc(16, 16, 13.5), c)
    g.fill(g.disc(16, 9.5, 2.3), theme.WHITE)
    g.fill(g.line([(16, 14.5), (16, 23.5)], 4), theme.WHITE)


# -- the modules --------------------------------------------------------------

def registry(g, c):
    """Three stacked blocks: the registry's hives."""
    for l, t in ((3, 16), (17, 16), (10, 3)):
        g.fill(g.box(l, t, l + 12, t + 12, 2), c)
        g.fill(g.box(l + 2.5, t + 2.5, l + 9.5, t + 5.5, 1), light(c))


def privacy(g, c):
    """A shield with a tick."""
    shield = g.poly([(16, 2.5), (28, 7), (27, 17)] + arc_points(16, 17, 11, 12.5, 0, 90, 8)[1:]
                    + arc_points(16, 17, 11, 12.5, 90, 180, 8)[1:] + [(4, 7)])
    g.fill(shield, c)
    g.fill(g.line([(10.5, 16.5), (14.5, 20.5), (22, 11.5)], 3.2), theme.WHITE)


def internet(g, c):
    """A globe."""
    g.fill(g.disc(16, 16, 13.5), c)
    w = theme.WHITE
    g.fill(g.ring(16, 16, 11, 1.6), w, 0.9)
    g.fill(g.line([(5, 16), (27, 16)], 1.6), w, 0.9)
    g.fill(g.line([(16, 5), (16, 27)], 1.6), w, 0.9)
    g.fill(stroke(g.pts(arc_points(16, 16, 5.5, 11, 0, 360, 24)), g.u(1.6)), w, 0.9)
    g.fill(g.line([(7, 10), (25, 10)], 1.4), w, 0.9)
    g.fill(g.line([(7, 22), (25, 22)], 1.4), w, 0.9)


def ram(g, c):
    """A memory chip."""
    g.fill(g.box(7, 7, 25, 25, 2.5), c)
    g.fill(g.box(11, 11, 21, 21, 1), light(c))
    for k in range(4):
        x = 10.5 + k * 3.7
        for ends in (((x, 2.5), (x, 7)), ((x, 25), (x, 29.5))):
            g.fill(g.line(list(ends), 1.8), c)
        for ends in (((2.5, x), (7, x)), ((25, x), (29.5, x))):
            g.fill(g.line(list(ends), 1.8), c)


# -- the registry cleaner's tabs ---------------------------------------------

def scan_options(g, c):
    g.fill(g.box(5, 3, 27, 29, 3), c)
    for y in (10, 16.5, 23):
        g.fill(g.line([(9, y), (11, y + 2), (14.5, y - 2)], 1.9), theme.WHITE)
        g.fill(g.line([(17.5, y), (23, y)], 2.2), light(c))


def recover(g, c):
    g.fill(g.arc(17, 17, 10, -150, 140, 4, 24), c)
    g.fill(g.poly([(1.5, 5.5), (14, 8.5), (5.5, 17.5)]), c)


def restore_point(g, c):
    g.fill(g.disc(16, 16, 13.5), c)
    g.fill(g.disc(16, 16, 10.5), theme.WHITE)
    g.fill(g.line([(16, 9), (16, 16), (11, 19.5)], 2.6), c)
    g.fill(g.disc(16, 16, 2), c)


def ignore_list(g, c):
    g.fill(g.box(3, 5, 21, 27, 2.5), light(c))
    for y in (11, 16, 21):
        g.fill(g.line([(7, y), (17, y)], 2), c)
    g.fill(g.disc(22.5, 21.5, 8.5), c)
    g.fill(g.line([(18, 21.5), (27, 21.5)], 3), theme.WHITE)


def startup(g, c):
    """A power sign."""
    g.fill(g.arc(16, 17.5, 11, -55, 235, 4, 24), c)
    g.fill(g.line([(16, 3), (16, 15)], 4), c)


def defrag(g, c):
    """A grid of blocks, gathered to the left."""
    for row in range(3):
        for col in range(3):
            filled = col < 3 - row or (row, col) == (0, 2)
            l, t = 4 + col * 8.5, 4 + row * 8.5
            g.fill(g.box(l, t, l + 7, t + 7, 1.5), c if filled else light(c))


def backup(g, c):
    """A disk with its shutter and label."""
    g.fill(g.poly([(4, 4), (24, 4), (28, 8), (28, 28), (4, 28)]), c)
    g.fill(g.box(9, 4, 22, 12, 0.5), light(c))
    g.fill(g.box(17, 5.5, 20, 10.5), c)
    g.fill(g.box(8, 17, 24, 28, 1), theme.WHITE)
    for y in (20.5, 24):
        g.fill(g.line([(11, y), (21, y)], 1.4), light(c))


# -- the privacy cleaner's tabs ---------------------------------------------

def windows_area(g, c):
    """A window with its title bar."""
    g.fill(g.box(3, 5, 29, 27, 2.5), c)
    g.fill(g.box(5.5, 11, 26.5, 24.5, 1), theme.WHITE)
    for x in (20, 24):
        g.fill(g.disc(x, 8, 1.3), theme.WHITE)
    g.fill(g.box(8, 14, 16, 21.5, 0.8), light(c))


def start_menu(g, c):
    """A menu opened above its button."""
    g.fill(g.box(4, 3, 22, 23, 2), light(c))
    for y in (8, 12.5, 17):
        g.fill(g.line([(8, y), (18, y)], 2), c)
    g.fill(g.box(4, 25, 28, 30, 2), c)
    g.fill(g.disc(8, 27.5, 1.6), theme.WHITE)


def browsers(g, c):
    internet(g, c)


def messenger(g, c):
    """Two speech bubbles."""
    g.fill(union(g.box(2, 4, 21, 18, 4), g.poly([(6, 16), (6, 23), (12, 16)])), light(c))
    g.fill(union(g.box(10, 11, 30, 25, 4), g.poly([(24, 23), (26, 30), (18, 23)])), c)
    for x in (15, 20, 25):
        g.fill(g.disc(x, 18, 1.5), theme.WHITE)


def secure_delete(g, c):
    """A bin with its lid."""
    g.fill(g.box(5, 6, 27, 9.5, 1.5), c)
    g.fill(g.box(12, 3, 20, 7, 1.5), c)
    g.fill(g.poly([(7, 11), (25, 11), (23.5, 29), (8.5, 29)]), c)
    for x in (12, 16, 20):
        g.fill(g.line([(x, 14.5), (x, 25.5)], 1.8), light(c))


def folder(g, c):
    """A folder, its tab on the left."""
    g.fill(union(g.box(3, 7, 15, 13, 2), g.box(3, 10, 29, 27, 2.5)), light(c))
    g.fill(g.box(3, 13, 29, 27, 2.5), c)


# -- the drive ----------------------------------------------------------------

def drive(g, c):
    """A hard drive seen from the front, its light on."""
    g.fill(g.poly([(5, 8), (27, 8), (30, 19), (2, 19)]), light(c))
    g.fill(g.box(2, 17, 30, 26, 2), c)
    g.fill(g.line([(6, 21.5), (17, 21.5)], 1.6), light(c))
    g.fill(g.disc(25.5, 21.5, 1.8), theme.TICK)


def files():
    return {}
