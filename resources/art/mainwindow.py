"""The main window's pictures: the navigation buttons' faces (160 x 40), the
program icon, the five health levels of the home page (a gauge of 220 x 150
whose filled share and colour grow with the invalid entries left: green,
yellow-green, yellow, orange, red) and the line that joins a boost result
row. Its check boxes are the shared picture check boxes (pictureoptions.py)."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp, write_ico  # noqa: E402
import theme  # noqa: E402

NAV_SIZE = (160, 40)

HEALTH_SIZE = (220, 150)
# Level colours, from "few entries left" to "very many".
HEALTH_COLOURS = [rgb(0x2E9D3F), rgb(0x8DBE2B), rgb(0xE8C317), rgb(0xE8731C), rgb(0xCC1F1A)]
TRACK = rgb(0xE1E6EE)


def gauge(level):
    """A half ring whose first (level + 1) fifths are filled."""
    width, height = HEALTH_SIZE
    canvas = Canvas(width, height)
    cx, cy, outer, inner = width / 2, height - 20, 100, 62
    colour = HEALTH_COLOURS[level]
    for y in range(height):
        for x in range(width):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            distance = math.hypot(dx, dy)
            if dy < 0 or not inner <= distance <= outer:
                continue
            share = 1 - math.atan2(dy, dx) / math.pi  # 0 at the left end, 1 at the right
            canvas.put(x, y, colour if share <= (level + 1) / 5 else TRACK)
    # The needle, pointing into the filled part's end, and its hub.
    angle = math.pi * (1 - (level + 0.5) / 5)
    canvas.line(int(cx), int(cy), int(cx + 90 * math.cos(angle)), int(cy - 90 * math.sin(angle)),
                rgb(0x333333), 3)
    canvas.disc(cx, cy, 9, rgb(0x333333))
    # The level's colour as a band along the bottom.
    canvas.fill(20, height - 8, width - 20, height - 2, colour)
    return canvas


def result_line():
    canvas = Canvas(480, 2)
    canvas.fill(0, 0, 480, 2, mix(theme.DISABLED_FRAME, theme.WHITE, 0.4))
    return canvas


def icon(size):
    canvas = Canvas(size, size, alpha=0)
    canvas.rounded(0, 0, size, size, size // 5, lambda x, y: canvas.put(x, y, theme.CAPTION_TOP))
    s = size / 32
    canvas.line(int(7 * s), int(9 * s), int(16 * s), int(24 * s), theme.WHITE, max(2, int(3 * s)))
    canvas.line(int(16 * s), int(24 * s), int(25 * s), int(9 * s), theme.WHITE, max(2, int(3 * s)))
    return canvas


def files():
    out = {
        "result-line.bmp": lambda path: write_bmp(path, result_line()),
        "veltrix.ico": lambda path: write_ico(path, [icon(16), icon(32)]),
        "nav-normal.bmp": lambda path: write_bmp(path, face(NAV_SIZE, theme.FACE_TOP, theme.FACE_BOTTOM,
                                                            theme.FRAME, 5)),
        "nav-pressed.bmp": lambda path: write_bmp(path, face(NAV_SIZE, mix(theme.HOVER_TOP, theme.WHITE, 0.65),
                                                             mix(theme.HOVER_BOTTOM, theme.WHITE, 0.55),
                                                             theme.FRAME, 5)),
        "nav-mask.bmp": lambda path: write_bmp(path, mask(NAV_SIZE, 5)),
    }
    for level in range(5):
        out[f"health-{level + 1}.bmp"] = (lambda l: lambda path: write_bmp(path, gauge(l)))(level)
    return out
