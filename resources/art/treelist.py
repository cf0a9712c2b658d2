"""The tree-list's artwork: the check boxes (bitmap 224, three 16 x 16 images
with white as the mask colour: 0 blank, 1 empty box, 2 ticked box) and the
severity badges of the category rows (bitmaps 223 high, 222 medium and 216
low, 65 x 23 pixels each)."""
from checkbox import draw_check_box
from imaging import Canvas, mix, write_bmp
import theme


def check_boxes():
    strip = Canvas(48, 16, theme.WHITE)
    draw_check_box(strip, 16, ticked=False)
    draw_check_box(strip, 32, ticked=True)
    return strip


# The badge captions' letters, 5 x 7 pixels, one string per row.
GLYPHS = {
    "H": ["X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "I": ["XXX", ".X.", ".X.", ".X.", ".X.", ".X.", "XXX"],
    "G": [".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXX."],
    "M": ["X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
    "D": ["XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."],
    "U": ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "O": [".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "W": ["X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"],
}


def caption(canvas, text, top, colour):
    """Writes text centred across the canvas, one pixel between letters."""
    width = sum(len(GLYPHS[c][0]) for c in text) + len(text) - 1
    x = (canvas.width - width) // 2
    for c in text:
        glyph = GLYPHS[c]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "X":
                    canvas.put(x + col, top + row, colour)
        x += len(glyph[0]) + 1


def badge(level, text):
    """A rounded pill in the level's colour on white, the caption in white."""
    picture = Canvas(65, 23, theme.WHITE)
    colour = theme.SEVERITY[level]
    light = mix(colour, theme.WHITE, 0.35)

    def inside(x, y):
        picture.put(x, y, mix(light, colour, y / 16))

    picture.rounded(1, 3, 64, 20, 6, inside)
    caption(picture, text, 8, theme.WHITE)
    return picture


BADGES = {
    "badge-high.bmp": ("high", "HIGH"),
    "badge-medium.bmp": ("medium", "MEDIUM"),
    "badge-low.bmp": ("low", "LOW"),
}


def files():
    art = {"tree-checkboxes.bmp": lambda path: write_bmp(path, check_boxes())}
    for name, (level, text) in BADGES.items():
        art[name] = lambda path, level=level, text=text: write_bmp(path, badge(level, text))
    return art
