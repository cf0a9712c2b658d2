"""The privacy cleaner's artwork: the window's minimise button (its close and
help buttons are the shared pictures of optimizers.py), its five tab faces
with a picture above the caption (normal and pressed, one shared mask), the
small frame pictures of its dialogs, and the hidden skinned buttons' down and
focus faces (their normal and disabled faces are the shared 299 and 301)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp  # noqa: E402
import theme  # noqa: E402

BAND = rgb(0x2B6CC3)          # the caption band the buttons sit on
TAB_SIZE = (116, 70)
GLYPH_COLOURS = {
    "windows": rgb(0x2F6FC8),
    "start": rgb(0x3C9D4E),
    "browsers": rgb(0xE8A317),
    "messenger": rgb(0x8E44AD),
    "secure": rgb(0xD03B2F),
}


def minimise_button(pressed):
    canvas = Canvas(16, 16, mix(BAND, theme.WHITE, 0.25) if pressed else BAND)
    canvas.fill(4, 10, 12, 12, theme.WHITE)
    return canvas


def tab_face(name, pressed):
    top, bottom = (theme.DOWN_TOP, theme.DOWN_BOTTOM) if pressed else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(TAB_SIZE, top, bottom, theme.FRAME, 6)
    colour = GLYPH_COLOURS[name]
    cx = TAB_SIZE[0] / 2 - 0.5
    canvas.disc(cx, 22, 13, theme.WHITE)
    canvas.disc(cx, 22, 11, colour)
    canvas.fill(int(cx) - 5, 17, int(cx) + 6, 28, mix(colour, theme.WHITE, 0.6))
    return canvas


def flat(width, height, colour):
    return Canvas(width, height, colour)


def pictures():
    result = {
        "privacy-minimise": minimise_button(False),
        "privacy-minimise-pressed": minimise_button(True),
        "privacy-tab-mask": mask(TAB_SIZE, 6),
        "privacy-frame-top": flat(8, 8, BAND),
        "privacy-frame-edge": flat(2, 8, BAND),
        "privacy-frame-corner": flat(8, 8, BAND),
        "privacy-hidden-down": face((115, 28), theme.DOWN_TOP, theme.DOWN_BOTTOM, theme.FRAME, 4),
        "privacy-hidden-focus": face((115, 28), theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME, 4),
    }
    for name in GLYPH_COLOURS:
        result[f"privacy-tab-{name}"] = tab_face(name, False)
        result[f"privacy-tab-{name}-pressed"] = tab_face(name, True)
    return result


def files():
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures().items()}
