"""The registry defragmenter page's note bullets (148-151): small discs in the
suite's blue, one shade a note, on the page's white. Files
page_regdefrag_<id>.bmp."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from imaging import Canvas, mix, write_bmp  # noqa: E402

BLUE = (34, 74, 155)
LIGHT = (148, 171, 241)
PAGE = (255, 255, 255)


def bullet(shade):
    canvas = Canvas(12, 12, PAGE)
    canvas.disc(5.5, 5.5, 5, mix(BLUE, LIGHT, shade))
    canvas.disc(4.5, 4.5, 1.5, mix(LIGHT, PAGE, 0.5))
    return canvas


def files():
    pictures = {148: bullet(0.0), 149: bullet(0.15), 150: bullet(0.3), 151: bullet(0.45)}
    return {f"page_regdefrag_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures.items()}
