"""The registry cleaner window's artwork: its seven tab faces with a picture
above the caption (normal and pressed; their mask is the shared picture-button
mask) and the frame piece of its skin. Its caption buttons are the shared
close and help pictures (optimizers.py)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp  # noqa: E402
import theme  # noqa: E402

BAND = rgb(0x2B6CC3)          # the caption band the frame piece continues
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
