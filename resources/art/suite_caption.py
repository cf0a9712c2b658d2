"""The suite library's caption pictures that its frame and its message boxes
share, by resource id of KelTQResourceDll.dll: the top-left emblem (539), the
title strip (540), the top-right end (589), the bottom corners (614, 616), the
four small edge pieces the boxes keep hidden (568-571) and the close button,
normal (11057) and pressed (11058). Drawn on the dialog skin's blue."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from imaging import Canvas, mix, rgb, write_bmp  # noqa: E402

SKIN_BLUE = (85, 127, 237)   # the skin painter's background
BORDER = (26, 52, 137)
LIGHT = (148, 171, 241)
WHITE = (255, 255, 255)
STRIP_HEIGHT = 30


def emblem():
    """A white ring holding a check mark, 30 x 30."""
    canvas = Canvas(30, STRIP_HEIGHT, SKIN_BLUE)
    canvas.disc(15, 15, 11, WHITE)
    canvas.disc(15, 15, 9, BORDER)
    for x0, y0, x1, y1 in ((10, 15, 14, 19), (14, 19, 21, 11)):
        canvas.line(x0, y0, x1, y1, WHITE, width=2)
    return canvas


def title_strip():
    """A band under the title line, lighter at its top, wide enough for any box."""
    canvas = Canvas(1200, STRIP_HEIGHT, SKIN_BLUE)
    canvas.vertical_gradient(0, 4, 1200, STRIP_HEIGHT - 4, mix(LIGHT, SKIN_BLUE, 0.3), SKIN_BLUE)
    canvas.fill(0, STRIP_HEIGHT - 2, 1200, STRIP_HEIGHT - 1, LIGHT)
    return canvas


def strip_end():
    canvas = Canvas(12, STRIP_HEIGHT, SKIN_BLUE)
    canvas.vertical_gradient(0, 4, 6, STRIP_HEIGHT - 4, mix(LIGHT, SKIN_BLUE, 0.3), SKIN_BLUE)
    canvas.fill(0, STRIP_HEIGHT - 2, 6, STRIP_HEIGHT - 1, LIGHT)
    return canvas


def corner(right):
    canvas = Canvas(12, 12, SKIN_BLUE)
    for i in range(6):
        x = 11 - i if right else i
        canvas.fill(x, 11 - i, x + 1, 12, LIGHT)
    return canvas


def edge_piece():
    return Canvas(4, 4, SKIN_BLUE)


def close_button(pressed):
    """A rounded square with a white cross, 18 x 18."""
    face = BORDER if pressed else (200, 60, 50)
    canvas = Canvas(18, 18, SKIN_BLUE)
    canvas.rounded(0, 0, 18, 18, 3, lambda x, y: canvas.put(x, y, face))
    for x0, y0, x1, y1 in ((5, 5, 12, 12), (5, 12, 12, 5)):
        canvas.line(x0, y0, x1, y1, WHITE, width=2)
    return canvas


def pictures():
    return {
        539: emblem(), 540: title_strip(), 589: strip_end(), 614: corner(False), 616: corner(True),
        568: edge_piece(), 569: edge_piece(), 570: edge_piece(), 571: edge_piece(),
        11057: close_button(False), 11058: close_button(True),
    }


def files():
    return {f"suite_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures().items()}
