"""The privacy cleaner's artwork (its caption buttons are the shared
pictures of optimizers.py): its five tab faces
with a pictogram above the caption (normal and pressed, one shared mask), the
band under its caption, the
small frame pictures of its dialogs, and the hidden skinned buttons' down and
focus faces (their normal and disabled faces are the shared 299 and 301)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, rgb, write_bmp, write_ico  # noqa: E402
import icons  # noqa: E402
from shapes import box, paint  # noqa: E402
from registrycleaner import band  # noqa: E402
import theme  # noqa: E402

BAND = rgb(0x2B6CC3)          # the caption band the buttons sit on
TAB_SIZE = (116, 70)
# Each tab's pictogram and its colour.
TABS = {
    "windows": (icons.windows_area, rgb(0x2F6FC8)),
    "start": (icons.start_menu, rgb(0x2E8F45)),
    "browsers": (icons.browsers, rgb(0xD98C0F)),
    "messenger": (icons.messenger, rgb(0x7D3C98)),
    "secure": (icons.secure_delete, rgb(0xC0392B)),
}
BAND_HEIGHT = 30


def tab_face(name, pressed):
    top, bottom = (theme.DOWN_TOP, theme.DOWN_BOTTOM) if pressed else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(TAB_SIZE, top, bottom, theme.FRAME, 6)
    pictogram, colour = TABS[name]
    left = (TAB_SIZE[0] - 30) // 2
    if pressed:
        # On the dark selected face the pictogram sits on a white tile.
        paint(canvas, box(left - 4, 3, left + 34, 41, 7), theme.WHITE)
    pictogram(icons.Grid(canvas, left, 7, 30), colour)
    return canvas


def drive_icon(size):
    canvas = Canvas(size, size, alpha=0)
    before = [row[:] for row in canvas.pixels]
    icons.drive(icons.Grid(canvas, 0, 0, size), theme.FRAME)
    # What the pictogram painted is opaque, the rest stays clear.
    for y in range(size):
        for x in range(size):
            if canvas.pixels[y][x] != before[y][x]:
                canvas.alpha[y][x] = 255
    return canvas


def flat(width, height, colour):
    return Canvas(width, height, colour)


def pictures():
    result = {
        "privacy-tab-mask": mask(TAB_SIZE, 6),
        "privacy-frame-top": flat(8, 8, BAND),
        "privacy-frame-edge": flat(2, 8, BAND),
        "privacy-frame-corner": flat(8, 8, BAND),
        "privacy-hidden-down": face((115, 28), theme.DOWN_TOP, theme.DOWN_BOTTOM, theme.FRAME, 4),
        "privacy-hidden-focus": face((115, 28), theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME, 4),
        "privacy-band": band(BAND_HEIGHT),
    }
    for name in TABS:
        result[f"privacy-tab-{name}"] = tab_face(name, False)
        result[f"privacy-tab-{name}-pressed"] = tab_face(name, True)
    return result


def files():
    out = {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
           for name, canvas in pictures().items()}
    out["privacy-drive.ico"] = lambda path: write_ico(path, [drive_icon(16), drive_icon(32)])
    return out
