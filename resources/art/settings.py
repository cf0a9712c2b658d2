"""The settings dialog's pictures: the face of its four module buttons (a
light push face with a gear and the word SETTINGS; one mask) and the row
pictures of the four modules (registry, privacy, internet, RAM), the same
pictograms as the main window's module buttons."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, write_bmp  # noqa: E402
import icons  # noqa: E402
from shapes import paint, word, word_width  # noqa: E402
import theme  # noqa: E402

BUTTON = (96, 26)
ROW_PICTURE = 24
PRESSED_TOP = mix(theme.HOVER_TOP, theme.WHITE, 0.65)
PRESSED_BOTTOM = mix(theme.HOVER_BOTTOM, theme.WHITE, 0.55)
ROWS = {"registry": icons.registry, "privacy": icons.privacy, "internet": icons.internet, "ram": icons.ram}


def module_button(pressed):
    top, bottom = (PRESSED_TOP, PRESSED_BOTTOM) if pressed else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(BUTTON, top, bottom, theme.FRAME, 4)
    colour = theme.DOWN_TOP if pressed else theme.FRAME
    icons.settings(icons.Grid(canvas, 7, 5, 16), colour)
    height = 9
    left = 27 + (BUTTON[0] - 33 - word_width("SETTINGS", height)) / 2
    shape, _ = word("SETTINGS", left, (BUTTON[1] + height) / 2, height, 2.3)
    paint(canvas, shape, theme.TEXT)
    return canvas


def row_picture(pictogram):
    canvas = Canvas(ROW_PICTURE, ROW_PICTURE, theme.WHITE)
    pictogram(icons.Grid(canvas, 1, 1, ROW_PICTURE - 2), theme.FRAME)
    return canvas


def files():
    pictures = {
        "settings-module-button": module_button(False),
        "settings-module-button-down": module_button(True),
        "settings-module-button-mask": mask(BUTTON, 4),
    }
    for name, pictogram in ROWS.items():
        pictures[f"settings-row-{name}"] = row_picture(pictogram)
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures.items()}
