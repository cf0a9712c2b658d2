"""The optimizer pages' own pictures in the suite library: the RAM page's
Optimize button (163 normal, 165 down and over, 198 focus, 166 mask) and the
internet page's state images, 20 x 20 (167 not read yet, 161 applied, 162 not
applied). Files page_optimizers_<id>.bmp."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from imaging import Canvas, write_bmp  # noqa: E402
from suite_controls import button_set  # noqa: E402
import theme  # noqa: E402

WHITE = (255, 255, 255)


def state(colour, mark):
    canvas = Canvas(20, 20, WHITE)
    canvas.disc(10, 10, 8, colour)
    if mark == "tick":
        canvas.line(6, 10, 9, 13, WHITE, 2)
        canvas.line(9, 13, 14, 6, WHITE, 2)
    elif mark == "cross":
        canvas.line(6, 6, 14, 14, WHITE, 2)
        canvas.line(14, 6, 6, 14, WHITE, 2)
    else:
        canvas.fill(9, 5, 11, 12, WHITE)
        canvas.fill(9, 13, 11, 15, WHITE)
    return canvas


def pictures():
    optimize = button_set(theme.FACE_TOP, theme.FACE_BOTTOM)
    return {
        163: optimize["normal"], 165: optimize["down"], 198: optimize["focus"], 166: optimize["mask"],
        167: state((150, 150, 150), "query"),
        161: state((0, 153, 51), "tick"),
        162: state((204, 0, 0), "cross"),
    }


def files():
    return {f"page_optimizers_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures().items()}
