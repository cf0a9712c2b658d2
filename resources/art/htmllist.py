"""The HTML list's check boxes (bitmap 140): two 16 x 16 images on magenta,
the transparent colour, image 0 an empty box and image 1 a ticked one, in
the look of the tree-list's boxes."""
from checkbox import draw_check_box
from imaging import Canvas, write_bmp

MAGENTA = (255, 0, 255)


def check_boxes():
    strip = Canvas(32, 16, MAGENTA)
    draw_check_box(strip, 0, ticked=False)
    draw_check_box(strip, 16, ticked=True)
    return strip


def files():
    return {"htmllist-checkboxes.bmp": lambda path: write_bmp(path, check_boxes())}
