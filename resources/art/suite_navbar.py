"""The 2016 suite's navigation bar: its folder buttons, one pair per module
type (196 x 32, normal and selected-or-hovered), the pair of the other types
(130 and 132), and the two page-link icons (9334 a page, 9378 the open
page; 16 x 16 and 32 x 32). The buttons are a soft grey band with the module's pictogram
at their left, the selected one a warm band with a red underline, so that the
bar's red selected-folder text reads on both."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from imaging import Canvas, mix, write_bmp, write_ico  # noqa: E402
import icons  # noqa: E402

WIDTH, HEIGHT = 196, 32
NORMAL_TOP, NORMAL_BOTTOM = (246, 246, 246), (214, 214, 214)
SELECTED_TOP, SELECTED_BOTTOM = (255, 244, 226), (246, 206, 160)
EDGE = (168, 168, 168)
MODULE_COLOURS = [(40, 92, 180), (24, 132, 92), (200, 110, 20), (96, 72, 168), (30, 120, 168), (176, 40, 40)]

# module type -> (normal id, selected id, pictogram)
MODULES = [
    (9352, 9351, icons.registry),
    (9338, 9355, icons.privacy),
    (9340, 9339, icons.ram),
    (9540, 9541, icons.settings),
    (9546, 9545, icons.scheduler),
    (9549, 9548, icons.secure_delete),
    (130, 132, icons.folder),
]


def button(pictogram, colour, selected):
    canvas = Canvas(WIDTH, HEIGHT)
    top, bottom = (SELECTED_TOP, SELECTED_BOTTOM) if selected else (NORMAL_TOP, NORMAL_BOTTOM)
    canvas.vertical_gradient(0, 0, WIDTH, HEIGHT, top, bottom)
    canvas.fill(0, 0, WIDTH, 1, (255, 255, 255))
    canvas.fill(0, 29, WIDTH, 30, EDGE)
    pictogram(icons.Grid(canvas, 4, 6, 18), colour)
    return canvas


def page_icon(open_page, size):
    # Transparent pixels black: drawn through the mask they leave the row as it is.
    canvas = Canvas(size, size, (0, 0, 0), alpha=0)
    colour = (170, 1, 4) if open_page else (110, 110, 110)
    g = icons.Grid(canvas, 0, 0, size)
    # A small arrow head pointing at the link's text.
    g.fill(g.poly([(10, 7), (22, 16), (10, 25)]), colour)
    if open_page:
        g.fill(g.ring(16, 16, 13, 2.5), mix(colour, (255, 255, 255), 0.3))
    return canvas


def files():
    result = {}
    for index, (normal, selected, pictogram) in enumerate(MODULES):
        colour = MODULE_COLOURS[index % len(MODULE_COLOURS)]
        result[f"suite_{normal}.bmp"] = lambda path, p=pictogram, c=colour: write_bmp(path, button(p, c, False))
        result[f"suite_{selected}.bmp"] = lambda path, p=pictogram, c=colour: write_bmp(path, button(p, c, True))
    # Both sizes: the bar asks for the 32 x 32 image and draws it at 16 x 16.
    result["suite_9334.ico"] = lambda path: write_ico(path, [page_icon(False, 16), page_icon(False, 32)])
    result["suite_9378.ico"] = lambda path: write_ico(path, [page_icon(True, 16), page_icon(True, 32)])
    return result
