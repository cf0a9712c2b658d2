"""The scheduled scanner's pictures. For the resource library
KelTQResourceDll.dll (files suite_<id>.bmp): the window's close button (294
normal, down and the rest, 295 over, 140 mask), 18 x 18. For KelSchScanner.exe
itself (files schedscan_<id>.bmp): the view buttons' face (9483) and mask
(9484), 96 x 20; the divider line (134); the window's title band (188 left,
174 strip, 133 right) and bottom corners (132, 131); the inner panel's corners
(147, 195, 137, 138) and three small marks (194, 139, 141)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, write_bmp  # noqa: E402
import theme  # noqa: E402

BAND = (85, 127, 237)
BAND_LIGHT = (148, 171, 241)
WHITE = (255, 255, 255)
EDGE = (192, 192, 192)


def close_button(over):
    canvas = face((18, 18), (214, 80, 80) if over else (196, 56, 56), (160, 30, 30), (120, 20, 20), 4)
    canvas.line(5, 5, 12, 12, WHITE, 2)
    canvas.line(12, 5, 5, 12, WHITE, 2)
    return canvas


def band(width, light_edge):
    canvas = Canvas(width, 36, BAND)
    canvas.vertical_gradient(0, 0, width, 36, mix(BAND_LIGHT, BAND, 0.2), BAND)
    if light_edge:
        canvas.disc(18, 18, 9, WHITE)
        canvas.disc(18, 18, 6, BAND)
    return canvas


def corner(colour):
    canvas = Canvas(6, 6, WHITE)
    canvas.frame(0, 0, 6, 6, colour)
    return canvas


def divider():
    canvas = Canvas(800, 2, EDGE)
    canvas.fill(0, 1, 800, 2, WHITE)
    return canvas


def view_face():
    return face((96, 20), WHITE, WHITE, WHITE, 3)


def files():
    library = {294: close_button(False), 295: close_button(True), 140: mask((18, 18), 4)}
    own = {
        9483: view_face(), 9484: mask((96, 20), 3), 134: divider(),
        188: band(40, True), 174: band(8, False), 133: band(12, False),
        132: corner(EDGE), 131: corner(EDGE),
        147: corner(EDGE), 195: corner(EDGE), 137: corner(EDGE), 138: corner(EDGE),
        194: corner(BAND), 139: corner(BAND), 141: corner(BAND),
    }
    out = {}
    for number, canvas in library.items():
        out[f"suite_{number}.bmp"] = (lambda c: lambda path: write_bmp(path, c))(canvas)
    for number, canvas in own.items():
        out[f"schedscan_{number}.bmp"] = (lambda c: lambda path: write_bmp(path, c))(canvas)
    return out
