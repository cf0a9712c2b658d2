"""The privacy guard page's Previous and Next buttons (9428 and 9423, 9425
and 9544: normal and selected), 80 x 24, a light band with an arrow and a
bar beside it, the selected face a deeper band. Files page_privacy_<id>.bmp."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from imaging import Canvas, mix, write_bmp  # noqa: E402

WIDTH, HEIGHT = 80, 24
TOP, BOTTOM = (250, 250, 252), (214, 222, 240)
SELECTED_TOP, SELECTED_BOTTOM = (214, 226, 250), (150, 176, 236)
EDGE = (120, 140, 190)
ARROW = (45, 75, 145)


def button(pointing_right, selected):
    canvas = Canvas(WIDTH, HEIGHT, TOP)
    top, bottom = (SELECTED_TOP, SELECTED_BOTTOM) if selected else (TOP, BOTTOM)
    canvas.vertical_gradient(0, 0, WIDTH, HEIGHT, top, bottom)
    canvas.frame(0, 0, WIDTH, HEIGHT, EDGE)
    middle = HEIGHT // 2
    # An arrow of 8 rows each way from the middle, and three bars of text beside it.
    tip = WIDTH - 14 if pointing_right else 14
    for step in range(8):
        x = tip - step if pointing_right else tip + step
        canvas.fill(x, middle - step, x + 1, middle + step + 1, ARROW)
    bar_left = 12 if pointing_right else 30
    for row, length in enumerate((36, 28, 36)):
        y = middle - 5 + row * 4
        canvas.fill(bar_left, y, bar_left + length, y + 2, mix(ARROW, bottom, 0.35))
    return canvas


def files():
    pictures = {
        9428: button(False, False),
        9423: button(False, True),
        9425: button(True, False),
        9544: button(True, True),
    }
    return {f"page_privacy_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures.items()}
