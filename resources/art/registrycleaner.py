"""The registry cleaner window's artwork: its caption buttons (close, help
with its round mask), its seven tab faces with a picture above the caption
(normal and pressed, one shared mask) and the frame piece of its skin."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp  # noqa: E402
import theme  # noqa: E402

BAND = rgb(0x2B6CC3)          # the caption band the buttons sit on
TAB_SIZE = (85, 75)
GLYPH_COLOURS = {
    "scan-options": rgb(0x2F6FC8),
    "recover": rgb(0x3C9D4E),
    "restore-point": rgb(0xE8A317),
    "ignore-list": rgb(0x8E44AD),
    "startup": rgb(0x1A9AA0),
    "defrag": rgb(0xD03B2F),
    "backup": rgb(0x6B6B6B),
}


def caption_button(kind, hover):
    background = mix(BAND, theme.WHITE, 0.25) if hover else BAND
    canvas = Canvas(16, 16, background)
    white = theme.WHITE
    if kind == "close":
        canvas.line(4, 4, 11, 11, white, width=2)
        canvas.line(11, 4, 4, 11, white, width=2)
    else:
        canvas.disc(7.5, 7.5, 6.5, white)
        canvas.disc(7.5, 7.5, 5.5, background)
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
    # The selected face stays light enough for the grey caption.
    if pressed:
        top, bottom = mix(theme.FACE_TOP, theme.HOVER_TOP, 0.3), mix(theme.FACE_BOTTOM, theme.HOVER_BOTTOM, 0.45)
    else:
        top, bottom = theme.FACE_TOP, theme.FACE_BOTTOM
    canvas = face(TAB_SIZE, top, bottom, theme.FRAME, 6)
    colour = GLYPH_COLOURS[name]
    cx = TAB_SIZE[0] / 2 - 0.5
    canvas.disc(cx, 20, 12, theme.WHITE)
    canvas.disc(cx, 20, 10, colour)
    canvas.fill(int(cx) - 4, 16, int(cx) + 5, 25, mix(colour, theme.WHITE, 0.6))
    return canvas


def pictures():
    result = {
        "cleaner-close": caption_button("close", False),
        "cleaner-close-hover": caption_button("close", True),
        "cleaner-help": caption_button("help", False),
        "cleaner-help-pressed": caption_button("help", True),
        "cleaner-help-mask": round_mask(16),
        "cleaner-tab-mask": mask(TAB_SIZE, 6),
        "cleaner-frame": Canvas(8, 8, BAND),
    }
    for name in GLYPH_COLOURS:
        result[f"cleaner-tab-{name}"] = tab_face(name, False)
        result[f"cleaner-tab-{name}-pressed"] = tab_face(name, True)
    return result


def files():
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures().items()}
