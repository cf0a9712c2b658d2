"""The 2016 suite's caption band and frame pieces, shared by the module frame
and the skinned message boxes: the red caption band in three parts (left 539
with the suite's mark, middle 540 stretched, right end 589), the close glyph
(11057, pressed 11058), the maximise and restore glyphs (211, 213) and the
bottom corners of the frame (614 left, 616 right)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from imaging import Canvas, mix, write_bmp  # noqa: E402
from shapes import box, disc, paint, ring, stroke  # noqa: E402

HEIGHT = 27
TOP = (196, 22, 26)
BOTTOM = (134, 0, 0)
EDGE = (1, 0, 0)
WHITE = (255, 255, 255)


def band(width):
    canvas = Canvas(width, HEIGHT)
    for y in range(HEIGHT):
        canvas.fill(0, y, width, y + 1, mix(TOP, BOTTOM, y / (HEIGHT - 1)))
    canvas.fill(0, 0, width, 1, EDGE)
    return canvas


def left_part():
    canvas = band(40)
    canvas.fill(0, 0, 1, HEIGHT, EDGE)
    paint(canvas, ring(19, 14, 8, 2.2), WHITE)
    paint(canvas, disc(19, 14, 3.2), WHITE)
    return canvas


def right_end():
    canvas = band(29)
    canvas.fill(28, 0, 29, HEIGHT, EDGE)
    return canvas


def glyph(draw, pressed):
    size = 16
    canvas = Canvas(size, size, fill=mix(TOP, BOTTOM, 0.3))
    face = mix(TOP, BOTTOM, 0.75) if pressed else mix(TOP, WHITE, 0.15)
    paint(canvas, box(0.5, 0.5, size - 0.5, size - 0.5, 3), face)
    draw(canvas)
    return canvas


def cross(canvas):
    paint(canvas, stroke([(4.5, 4.5), (11.5, 11.5)], 1.8), WHITE)
    paint(canvas, stroke([(11.5, 4.5), (4.5, 11.5)], 1.8), WHITE)


def maximise(canvas):
    canvas.frame(4, 4, 12, 12, WHITE)
    canvas.fill(4, 5, 12, 6, WHITE)


def restore(canvas):
    canvas.frame(6, 3, 13, 10, WHITE)
    canvas.fill(3, 6, 10, 13, mix(TOP, WHITE, 0.15))
    canvas.frame(3, 6, 10, 13, WHITE)


def corner(right):
    canvas = Canvas(8, 9, fill=BOTTOM)
    for y in range(9):
        canvas.put(7 if right else 0, y, EDGE)
    canvas.fill(0, 8, 8, 9, EDGE)
    return canvas


def pictures():
    return {
        539: left_part(),
        540: band(8),
        589: right_end(),
        11057: glyph(cross, False),
        11058: glyph(cross, True),
        211: glyph(maximise, False),
        213: glyph(restore, False),
        614: corner(False),
        616: corner(True),
    }


def files():
    return {f"suite_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures().items()}
