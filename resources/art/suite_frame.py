"""The module frame's maximise (211) and restore (213) glyphs, beside the
close glyph of the shared caption pictures (suite_caption.py), on the red
caption band."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from imaging import Canvas, mix, write_bmp  # noqa: E402
from shapes import box, paint  # noqa: E402

SIZE = 16
BAND = (176, 12, 16)
WHITE = (255, 255, 255)


def glyph(draw):
    canvas = Canvas(SIZE, SIZE, fill=BAND)
    paint(canvas, box(0.5, 0.5, SIZE - 0.5, SIZE - 0.5, 3), mix(BAND, WHITE, 0.15))
    draw(canvas)
    return canvas


def maximise(canvas):
    canvas.frame(4, 4, 12, 12, WHITE)
    canvas.fill(4, 5, 12, 6, WHITE)


def restore(canvas):
    canvas.frame(6, 3, 13, 10, WHITE)
    canvas.fill(3, 6, 10, 13, mix(BAND, WHITE, 0.15))
    canvas.frame(3, 6, 10, 13, WHITE)


def files():
    return {f"suite_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(glyph(draw))
            for number, draw in ((211, maximise), (213, restore))}
