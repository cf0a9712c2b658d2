"""The registry cleaner scan page's own pictures in the suite library: the
Previous button (9428 normal and focus, 9423 selected) and the Next button
(9425 normal and focus, 9544 selected), 72 x 22 rounded faces with an arrow.
Files page_regcleaner_<id>.bmp."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face  # noqa: E402
from imaging import write_bmp  # noqa: E402
import theme  # noqa: E402

SIZE = (72, 22)
RADIUS = 5


def arrow_button(pointing_left, selected):
    top, bottom = (theme.HOVER_TOP, theme.HOVER_BOTTOM) if selected else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(SIZE, top, bottom, theme.FRAME, RADIUS)
    colour = theme.WHITE if selected else theme.FRAME
    middle = SIZE[1] // 2
    tip = 10 if pointing_left else SIZE[0] - 11
    step = 1 if pointing_left else -1
    # A filled triangle of 6 columns, and a shaft behind it.
    for column in range(6):
        x = tip + step * column
        canvas.fill(x, middle - column, x + 1, middle + column + 1, colour)
    shaft_from = tip + step * 6
    for offset in range(10):
        x = shaft_from + step * offset
        canvas.fill(x, middle - 1, x + 1, middle + 2, colour)
    return canvas


def files():
    pictures = {
        9428: arrow_button(True, False),
        9423: arrow_button(True, True),
        9425: arrow_button(False, False),
        9544: arrow_button(False, True),
    }
    return {f"page_regcleaner_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures.items()}
