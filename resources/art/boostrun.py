"""The boost page's pictures, on the white of the page: a module's progress
(a ring of dots turning), its done mark (a green disc with a white tick) and
its stopped mark (an orange disc with a white bar), each 24 x 24; the scan
and the clean animations (120 x 28) that stand in the place of the Scan and
Clean buttons while a run or a clean is under way: a bar that fills, blue for
the scan and green for the clean."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from animations import spinner_frame  # noqa: E402
from imaging import Canvas, mix, rgb, write_gif  # noqa: E402
import theme  # noqa: E402

DONE = rgb(0x2E9D3F)
STOPPED = rgb(0xE8731C)
CLEAN = rgb(0x2E9D3F)
TRACK = rgb(0xE1E6EE)


def done_mark():
    canvas = Canvas(24, 24, theme.WHITE)
    canvas.disc(12, 12, 11, DONE)
    canvas.line(6, 12, 10, 16, theme.WHITE, 3)
    canvas.line(10, 16, 18, 7, theme.WHITE, 3)
    return canvas


def stopped_mark():
    canvas = Canvas(24, 24, theme.WHITE)
    canvas.disc(12, 12, 11, STOPPED)
    canvas.fill(6, 10, 18, 14, theme.WHITE)
    return canvas


def bar_frame(step, count, colour):
    """A framed bar whose filled share grows with step, a lighter band sweeping through it."""
    canvas = Canvas(120, 28, theme.WHITE)
    canvas.fill(4, 8, 116, 20, TRACK)
    filled = 4 + round(112 * (step + 1) / count)
    canvas.fill(4, 8, filled, 20, colour)
    band = 4 + (step * 14) % 112
    canvas.fill(band, 8, min(band + 6, filled), 20, mix(colour, theme.WHITE, 0.4))
    canvas.frame(3, 7, 117, 21, theme.FRAME)
    return canvas


def files():
    return {
        "boost-progress.gif": lambda path: write_gif(path, [spinner_frame(i, size=24, ring=8, dot=2.5) for i in range(8)], [10] * 8),
        "boost-done.gif": lambda path: write_gif(path, [done_mark()], [10]),
        "boost-stopped.gif": lambda path: write_gif(path, [stopped_mark()], [10]),
        "boost-scanning.gif": lambda path: write_gif(
            path, [bar_frame(i, 16, theme.CAPTION_TOP) for i in range(16)], [8] * 16),
        "boost-cleaning.gif": lambda path: write_gif(path, [bar_frame(i, 16, CLEAN) for i in range(16)], [8] * 16),
    }
