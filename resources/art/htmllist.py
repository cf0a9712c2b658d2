"""The HTML list's check boxes (bitmap 140): two 16 x 16 images on magenta,
the transparent colour, image 0 an empty box and image 1 a ticked one, in
the look of the tree-list's boxes."""
from imaging import Canvas, write_bmp
import theme

MAGENTA = (255, 0, 255)


def check_boxes():
    strip = Canvas(32, 16, MAGENTA)
    for image in (0, 1):
        left = image * 16
        strip.fill(left + 2, 2, left + 14, 14, (250, 252, 255))
        strip.frame(left + 2, 2, left + 14, 14, theme.FRAME)
    strip.line(16 + 4, 7, 16 + 6, 9, theme.TICK, width=3)
    strip.line(16 + 6, 9, 16 + 11, 4, theme.TICK, width=3)
    return strip


def files():
    return {"htmllist-checkboxes.bmp": lambda path: write_bmp(path, check_boxes())}
