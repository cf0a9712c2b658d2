"""The tree-list's check boxes: bitmap 224, three 16 x 16 images with white
as the mask colour (0 blank, 1 empty box, 2 ticked box)."""
from imaging import Canvas, write_bmp
import theme


def check_boxes():
    strip = Canvas(48, 16, theme.WHITE)
    for image in (1, 2):
        left = image * 16
        strip.fill(left + 2, 2, left + 14, 14, (250, 252, 255))
        strip.frame(left + 2, 2, left + 14, 14, theme.FRAME)
    # The tick: two strokes, three pixels thick.
    strip.line(32 + 4, 7, 32 + 6, 9, theme.TICK, width=3)
    strip.line(32 + 6, 9, 32 + 11, 4, theme.TICK, width=3)
    return strip


def files():
    return {"tree-checkboxes.bmp": lambda path: write_bmp(path, check_boxes())}
