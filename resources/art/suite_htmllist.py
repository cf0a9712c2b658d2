"""The suite's HTML list check boxes (bitmap 583): the kit's strip of two
16 x 16 boxes on magenta (image 0 empty, image 1 ticked), drawn by the kit's
HTML list art."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from htmllist import check_boxes  # noqa: E402
from imaging import write_bmp  # noqa: E402


def files():
    return {"suite_583.bmp": lambda path: write_bmp(path, check_boxes())}
