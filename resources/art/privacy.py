"""The privacy cleaner's artwork: the window's caption buttons (close,
minimise, help), its five tab faces with a picture above the caption (normal
and pressed, one shared mask), the small frame pictures of its dialogs, and the
hidden skinned buttons' faces."""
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


def caption_button(kind, hover):
    canvas = Canvas(16, 16, mix(BAND, theme.WHITE, 0.25) if hover else BAND)
    white = theme.WHITE
    if kind == "close":
        canvas.line(4, 4, 11, 11, white, width=2)
        canvas.line(11, 4, 4, 11, white, width=2)
    elif kind == "minimise":
        canvas.fill(4, 10, 12, 12, white)
    else:
        canvas.disc(7.5, 7.5, 6.5, white)
        canvas.disc(7.5, 7.5, 5.5, BAND if not hover else mix(BAND, theme.WHITE, 0.25))
        canvas.fill(7, 10, 9, 12, white)
        canvas.line(6, 5, 8, 4, white)
        canvas.line(8, 4, 9, 6, white)
        canvas.line(9, 6, 8, 8, white)
    return canvas


def round_mask(size):
    canvas = Canvas(size, size, theme.WHITE)
    canvas.disc((size - 1) / 2, (size - 1) / 2, size / 2, (0, 0, 0))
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
        "privacy-close": caption_button("close", False),
        "privacy-close-hover": caption_button("close", True),
        "privacy-minimise": caption_button("minimise", False),
        "privacy-minimise-pressed": caption_button("minimise", True),
        "privacy-help": caption_button("help", False),
        "privacy-help-pressed": caption_button("help", True),
        "privacy-help-mask": round_mask(16),
        "privacy-tab-mask": mask(TAB_SIZE, 6),
        "privacy-frame-top": flat(8, 8, BAND),
        "privacy-frame-edge": flat(2, 8, BAND),
        "privacy-frame-corner": flat(8, 8, BAND),
        "privacy-hidden-normal": face((115, 28), theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME, 4),
        "privacy-hidden-down": face((115, 28), theme.DOWN_TOP, theme.DOWN_BOTTOM, theme.FRAME, 4),
        "privacy-hidden-disabled": face((115, 28), theme.DISABLED, theme.DISABLED, theme.DISABLED_FRAME, 4),
        "privacy-hidden-focus": face((115, 28), theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME, 4),
    }
    for name in GLYPH_COLOURS:
        result[f"privacy-tab-{name}"] = tab_face(name, False)
        result[f"privacy-tab-{name}-pressed"] = tab_face(name, True)
    return result


def files():
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures().items()}
