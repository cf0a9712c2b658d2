"""The optimizer windows' pictures: the close (with the about box's mask),
minimise and help buttons of the caption band (shared by every window of
the suite), the internet optimizer's Scan and
Rollback faces (a picture above the caption; 85 x 75, the shared picture-button
mask's size), the three status pictures (not scanned, optimized,
not optimized, 20 x 20) and the small hidden frame pictures of the pages."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp  # noqa: E402
import theme  # noqa: E402

BAND = rgb(0x2B6CC3)      # the painter's caption band, RGB(43,108,195)
STATUS = 20
ACTION = (85, 75)  # the size of the shared picture-button mask (180)
YELLOW = rgb(0xF2C200)
GREEN = rgb(0x1F9D3A)
PRESSED_TOP = mix(theme.HOVER_TOP, theme.WHITE, 0.55)
PRESSED_BOTTOM = mix(theme.HOVER_BOTTOM, theme.WHITE, 0.45)
RED = rgb(0xD42A2A)


def close_button(hover):
    canvas = Canvas(20, 20, BAND)
    if hover:
        canvas.rounded(1, 1, 19, 19, 3, lambda x, y: canvas.put(x, y, mix(BAND, theme.WHITE, 0.3)))
    for offset in range(2):
        canvas.line(5 + offset, 5, 14 + offset, 14, theme.WHITE)
        canvas.line(14 + offset, 5, 5 + offset, 14, theme.WHITE)
    return canvas


def minimise_button(pressed):
    canvas = Canvas(16, 16, mix(BAND, theme.WHITE, 0.25) if pressed else BAND)
    canvas.fill(4, 10, 12, 12, theme.WHITE)
    return canvas


def help_button(down):
    canvas = Canvas(20, 20, BAND)
    ring = theme.WHITE
    inside = mix(BAND, theme.WHITE, 0.35 if down else 0.15)
    canvas.disc(10, 10, 9, ring)
    canvas.disc(10, 10, 7.5, inside)
    # A question mark.
    for x0, y0, x1, y1 in ((7, 6, 8, 5), (8, 5, 12, 5), (12, 5, 13, 6), (13, 6, 13, 8),
                           (13, 8, 10, 10), (10, 10, 10, 12)):
        canvas.line(x0, y0, x1, y1, theme.WHITE, width=2)
    canvas.fill(9, 14, 12, 16, theme.WHITE)
    return canvas


def rounded_mask(size, radius):
    canvas = Canvas(size, size, theme.WHITE)
    canvas.rounded(0, 0, size, size, radius, lambda x, y: canvas.put(x, y, (0, 0, 0)))
    return canvas


def round_mask(size):
    canvas = Canvas(size, size, theme.WHITE)
    canvas.disc(size / 2, size / 2, size / 2 - 0.5, (0, 0, 0))
    return canvas


def not_scanned():
    canvas = Canvas(STATUS, STATUS, theme.WHITE)
    for y in range(2, 18):
        half = (y - 2) * 9 / 16
        canvas.fill(round(10 - half) - 1, y, round(10 + half) + 1, y + 1, YELLOW)
    canvas.fill(9, 7, 11, 13, rgb(0x202020))
    canvas.fill(9, 14, 11, 16, rgb(0x202020))
    return canvas


def optimized():
    canvas = Canvas(STATUS, STATUS, theme.WHITE)
    canvas.disc(10, 10, 9, GREEN)
    canvas.line(5, 10, 8, 13, theme.WHITE, width=2)
    canvas.line(8, 13, 14, 6, theme.WHITE, width=2)
    return canvas


def not_optimized():
    canvas = Canvas(STATUS, STATUS, theme.WHITE)
    canvas.disc(10, 10, 9, RED)
    canvas.line(6, 6, 13, 13, theme.WHITE, width=2)
    canvas.line(13, 6, 6, 13, theme.WHITE, width=2)
    return canvas


def action_face(down, draw_picture):
    # The pressed (and selected) face stays light: its caption is drawn in grey too.
    top, bottom = (PRESSED_TOP, PRESSED_BOTTOM) if down else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(ACTION, top, bottom, theme.FRAME, 6)
    draw_picture(canvas, theme.DOWN_TOP if down else theme.FRAME)
    return canvas


def magnifier(canvas, colour):
    canvas.disc(36, 24, 13, colour)
    canvas.disc(36, 24, 10, mix(theme.FACE_TOP, theme.WHITE, 0.5))
    canvas.line(45, 33, 54, 42, colour, width=4)


def rollback_arrow(canvas, colour):
    canvas.disc(39, 26, 14, colour)
    canvas.disc(39, 26, 10, mix(theme.FACE_TOP, theme.WHITE, 0.5))
    canvas.fill(22, 10, 39, 27, mix(theme.FACE_TOP, theme.WHITE, 0.5))
    for i in range(8):
        canvas.fill(20 + i, 18 - i, 21 + i, 19 + i, colour)
    canvas.fill(27, 8, 40, 13, colour)


def small(colour):
    return Canvas(10, 10, colour)


def files():
    pictures = {
        "window-close": close_button(False),
        "window-close-over": close_button(True),
        "window-minimise": minimise_button(False),
        "window-minimise-down": minimise_button(True),
        "window-help": help_button(False),
        "window-help-down": help_button(True),
        "window-help-mask": round_mask(20),
        "window-close-mask": rounded_mask(20, 4),
        "io-scan": action_face(False, magnifier),
        "io-scan-down": action_face(True, magnifier),
        "io-rollback": action_face(False, rollback_arrow),
        "io-rollback-down": action_face(True, rollback_arrow),
        "io-not-scanned": not_scanned(),
        "io-optimized": optimized(),
        "io-not-optimized": not_optimized(),
        "io-frame-piece": small(mix(theme.FRAME, theme.WHITE, 0.6)),
    }
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures.items()}
