"""The frame every module page of the suite library paints around its content:
the title band's corner pieces (713 left, 711 right) and the strip between them
(712), 28 pixels high, and the bottom corner pieces (708 left, 709 right), 6 x 6,
which the grey edge lines of the page join. Files page_<id>.bmp."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from imaging import Canvas, mix, write_bmp  # noqa: E402

BAND = (85, 127, 237)
BAND_LIGHT = (148, 171, 241)
EDGE = (192, 192, 192)
PAGE = (255, 255, 255)
HEIGHT = 28


def band(width, left_edge, right_edge):
    canvas = Canvas(width, HEIGHT, BAND)
    canvas.vertical_gradient(0, 0, width, HEIGHT, mix(BAND_LIGHT, BAND, 0.2), BAND)
    if left_edge:
        canvas.fill(0, 0, 1, HEIGHT, EDGE)
    if right_edge:
        canvas.fill(width - 1, 0, width, HEIGHT, EDGE)
    return canvas


def bottom_corner(right):
    canvas = Canvas(6, 6, PAGE)
    # A quarter round from the side edge to the bottom edge.
    for y in range(6):
        for x in range(6):
            dx = (x if right else 5 - x) + 0.5
            dy = y + 0.5
            if abs((dx * dx + dy * dy) ** 0.5 - 5) < 0.7:
                canvas.fill(x, y, x + 1, y + 1, EDGE)
    return canvas


def files():
    pictures = {
        713: band(6, True, False),
        711: band(6, False, True),
        712: band(64, False, False),
        708: bottom_corner(False),
        709: bottom_corner(True),
    }
    return {f"page_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures.items()}
