"""The main window's pictures: the navigation buttons' faces (160 x 40, each
button its own pair with its pictogram at the left, one shared mask), the
Scan, Stop and Clean pictures (140 x 40 pills carrying their word, one
shared mask), the module buttons' faces (a pictogram above the caption), the
caption button's face, the detail links' faces, the duplicate page's folder
buttons' face and its two pictures (a drop zone and a duplicate mark), the
boost page's issues badge, the header band behind the caption, the program
icon, the
five health levels of the home page (a gauge of 220 x 150 whose filled share
and colour grow with the invalid entries left: green, yellow-green, yellow,
orange, red) and the line that joins a boost result row. Its check boxes are
the shared picture check boxes (pictureoptions.py)."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp, write_ico  # noqa: E402
import icons  # noqa: E402
from shapes import box, paint, word, word_width  # noqa: E402
import theme  # noqa: E402

NAV_SIZE = (160, 40)
NAV_PRESSED_TOP = mix(theme.HOVER_TOP, theme.WHITE, 0.65)
NAV_PRESSED_BOTTOM = mix(theme.HOVER_BOTTOM, theme.WHITE, 0.55)
# The navigation buttons by the pictograms they carry.
NAV_PICTOGRAMS = {
    "home": icons.home, "settings": icons.settings, "duplicate": icons.duplicate,
    "scheduler": icons.scheduler, "freshline": icons.freshline, "reports": icons.reports,
    "export": icons.export, "product-info": icons.product_info,
}
RUN_SIZE = (140, 40)
# Scan, Stop and Clean: their colour (top, bottom), pictogram and word.
RUN_LOOKS = {
    "scan": ((rgb(0x4A8BE0), rgb(0x1D5BB5)), "SCAN"),
    "stop": ((rgb(0xE2584B), rgb(0xB52A1F)), "STOP"),
    "clean": ((rgb(0x4CB85E), rgb(0x23883A)), "CLEAN"),
}
MODULE_SIZE = (85, 75)
MODULE_PICTOGRAMS = {"registry": icons.registry, "internet": icons.internet, "ram": icons.ram,
                     "privacy": icons.privacy}
FOLDER_SIZE = (70, 24)
DROP_SIZE = (490, 100)
HEADER_SIZE = (1000, 70)
HEADER = rgb(0xEEF3FB)   # the header's face, behind the title
LINK_FACE = theme.WHITE

HEALTH_SIZE = (220, 150)
# Level colours, from "few entries left" to "very many".
HEALTH_COLOURS = [rgb(0x2E9D3F), rgb(0x8DBE2B), rgb(0xE8C317), rgb(0xE8731C), rgb(0xCC1F1A)]
TRACK = rgb(0xE1E6EE)


def gauge(level):
    """A half ring whose first (level + 1) fifths are filled."""
    width, height = HEALTH_SIZE
    canvas = Canvas(width, height)
    cx, cy, outer, inner = width / 2, height - 20, 100, 62
    colour = HEALTH_COLOURS[level]
    for y in range(height):
        for x in range(width):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            distance = math.hypot(dx, dy)
            if dy < 0 or not inner <= distance <= outer:
                continue
            share = 1 - math.atan2(dy, dx) / math.pi  # 0 at the left end, 1 at the right
            canvas.put(x, y, colour if share <= (level + 1) / 5 else TRACK)
    # The needle, pointing into the filled part's end, and its hub.
    angle = math.pi * (1 - (level + 0.5) / 5)
    canvas.line(int(cx), int(cy), int(cx + 90 * math.cos(angle)), int(cy - 90 * math.sin(angle)),
                rgb(0x333333), 3)
    canvas.disc(cx, cy, 9, rgb(0x333333))
    # The level's colour as a band along the bottom.
    canvas.fill(20, height - 8, width - 20, height - 2, colour)
    return canvas


def nav_face(pictogram, pressed):
    top, bottom = (NAV_PRESSED_TOP, NAV_PRESSED_BOTTOM) if pressed else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(NAV_SIZE, top, bottom, theme.FRAME, 5)
    pictogram(icons.Grid(canvas, 10, 8, 24), theme.DOWN_TOP if pressed else theme.FRAME)
    return canvas


def run_face(name, pressed):
    """A pill in the button's colour with a white pictogram and word."""
    (top, bottom), text = RUN_LOOKS[name]
    if pressed:
        top, bottom = mix(top, rgb(0x000000), 0.12), mix(bottom, rgb(0x000000), 0.12)
    width, height = RUN_SIZE
    canvas = Canvas(width, height, theme.WHITE)
    for y in range(height):
        row = box(0, y, width, y + 1)
        paint(canvas, lambda px, py: max(box(0.5, 0.5, width - 0.5, height - 0.5, 19.5)(px, py), row(px, py)),
              mix(top, bottom, y / (height - 1)), (0, y, width, y + 1))
    # A light sheen over the upper half.
    paint(canvas, box(6, 3, width - 6, height / 2, 12), theme.WHITE, opacity=0.16)
    glyph_left = 18
    if name == "scan":
        g = icons.Grid(canvas, glyph_left, 9, 22)
        g.fill(g.ring(13, 13, 9, 4), theme.WHITE)
        g.fill(g.line([(19.5, 19.5), (28, 28)], 5), theme.WHITE)
    elif name == "stop":
        g = icons.Grid(canvas, glyph_left, 9, 22)
        g.fill(g.box(6, 6, 26, 26, 3), theme.WHITE)
    else:
        g = icons.Grid(canvas, glyph_left, 9, 22)
        for cx, cy, r in ((13, 15, 9), (25, 6, 4.5), (26, 24, 3.5)):
            g.fill(g.poly([(cx, cy - r), (cx + r * 0.28, cy - r * 0.28), (cx + r, cy),
                           (cx + r * 0.28, cy + r * 0.28), (cx, cy + r), (cx - r * 0.28, cy + r * 0.28),
                           (cx - r, cy), (cx - r * 0.28, cy - r * 0.28)]), theme.WHITE)
    text_height = 15
    left = 48 + (width - 62 - word_width(text, text_height)) / 2
    shape, _ = word(text, left, (height + text_height) / 2, text_height, 2.5)
    paint(canvas, shape, theme.WHITE)
    return canvas


def run_mask():
    width, height = RUN_SIZE
    canvas = Canvas(width, height, theme.WHITE)
    canvas.rounded(0, 0, width, height, 20, lambda x, y: canvas.put(x, y, (0, 0, 0)))
    return canvas


def module_face(pictogram, pressed):
    """A light square with the module's pictogram above the caption."""
    top, bottom = (NAV_PRESSED_TOP, NAV_PRESSED_BOTTOM) if pressed else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(MODULE_SIZE, top, bottom, theme.FRAME, 6)
    pictogram(icons.Grid(canvas, (MODULE_SIZE[0] - 32) // 2, 7, 32), theme.DOWN_TOP if pressed else theme.FRAME)
    return canvas


def boost_face(pressed):
    """The caption button: a wide light face with the run's pictogram."""
    size = (300, 40)
    top, bottom = (NAV_PRESSED_TOP, NAV_PRESSED_BOTTOM) if pressed else (theme.FACE_TOP, theme.FACE_BOTTOM)
    canvas = face(size, top, bottom, theme.FRAME, 6)
    icons.freshline(icons.Grid(canvas, 10, 8, 24), theme.FRAME)
    return canvas


def folder_face():
    """The duplicate page's browse and add buttons: a light face with a
    folder at the left of the caption."""
    canvas = face(FOLDER_SIZE, theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME, 4)
    icons.folder(icons.Grid(canvas, 5, 4, 16), theme.FRAME)
    return canvas


def issues_badge():
    """The boost page's heading picture beside the issue count: a red
    round badge with an exclamation mark."""
    canvas = Canvas(28, 28, theme.WHITE)
    g = icons.Grid(canvas, 0, 0, 28)
    g.fill(g.disc(16, 16, 14.5), rgb(0xC0392B))
    g.fill(g.line([(16, 8), (16, 18)], 4.2), theme.WHITE)
    g.fill(g.disc(16, 24, 2.4), theme.WHITE)
    return canvas


def drop_zone():
    """The duplicate page's picture under the folder row: a dashed drop
    zone with a folder that files fall into."""
    width, height = DROP_SIZE
    canvas = Canvas(width, height, theme.WHITE)
    pale = mix(theme.FACE_BOTTOM, theme.WHITE, 0.4)
    paint(canvas, box(1, 1, width - 1, height - 1, 10), pale)
    edge = mix(theme.FRAME, theme.WHITE, 0.45)
    for x in range(12, width - 12, 12):
        for y in (1, height - 2):
            canvas.fill(x, y, x + 6, y + 1, edge)
    for y in range(12, height - 12, 12):
        for x in (1, width - 2):
            canvas.fill(x, y, x + 1, y + 6, edge)
    centre = width // 2
    icons.folder(icons.Grid(canvas, centre - 28, height - 62, 56), theme.FRAME)
    for dx, top in ((-58, 14), (38, 22)):
        icons.reports(icons.Grid(canvas, centre + dx, top, 22), mix(theme.FRAME, theme.WHITE, 0.35))
    g = icons.Grid(canvas, centre - 12, 6, 24)
    g.fill(g.line([(16, 2), (16, 20)], 3.4), theme.CAPTION_TOP)
    g.fill(g.poly([(8, 17), (24, 17), (16, 27)]), theme.CAPTION_TOP)
    return canvas


def duplicate_mark():
    canvas = Canvas(48, 48, theme.WHITE)
    icons.duplicate(icons.Grid(canvas, 0, 0, 48), theme.FRAME)
    return canvas


def link_face(size):
    """The detail links: white, so that only their underlined caption shows."""
    return Canvas(*size, LINK_FACE)


def header_band():
    """The band behind the caption: the header's face with a soft double
    wave along its lower right and the suite's blue rule at its foot."""
    width, height = HEADER_SIZE
    canvas = Canvas(width, height, HEADER)
    for x in range(240, width):
        fade = min((x - 240) / 160, 1.0)
        for k, (amplitude, base, colour, strength) in enumerate(
                ((7, 50, theme.HOVER_TOP, 0.20), (5, 58, theme.CAPTION_TOP, 0.28))):
            crest = base + amplitude * math.sin((x + 90 * k) / 70)
            for y in range(int(crest), height - 4):
                canvas.pixels[y][x] = mix(canvas.pixels[y][x], colour, strength * fade)
    canvas.fill(0, height - 4, width, height, theme.CAPTION_TOP)
    canvas.fill(0, height - 1, width, height, theme.CAPTION_BOTTOM)
    return canvas


FRAME = rgb(0x2B6CC3)    # the painter's frame, RGB(43,108,195)
FRAME_WIDTH = 2


def framed_header():
    """The title picture: the header band with the window's frame along its
    top and left edges (the picture lies over the painter's frame there)."""
    canvas = header_band()
    width, height = HEADER_SIZE
    canvas.fill(0, 0, width, FRAME_WIDTH, FRAME)
    canvas.fill(0, 0, FRAME_WIDTH, height, FRAME)
    return canvas


def caption_strip():
    """The strip that continues the title picture in a wider window: one
    column of the band's plain right part, the frame along its top."""
    band = framed_header()
    width, height = HEADER_SIZE
    canvas = Canvas(1, height)
    for y in range(height):
        canvas.pixels[y][0] = band.pixels[y][width - 1]
    return canvas


def frame_close():
    """The band's end at the window's top right: the strip's columns with
    the frame along the top and the right edge."""
    strip = caption_strip()
    width, height = 9, HEADER_SIZE[1]
    canvas = Canvas(width, height)
    for y in range(height):
        for x in range(width):
            canvas.pixels[y][x] = strip.pixels[y][0]
    canvas.fill(width - FRAME_WIDTH, 0, width, height, FRAME)
    return canvas


def result_line():
    canvas = Canvas(480, 2)
    canvas.fill(0, 0, 480, 2, mix(theme.DISABLED_FRAME, theme.WHITE, 0.4))
    return canvas


def icon(size):
    canvas = Canvas(size, size, alpha=0)
    canvas.rounded(0, 0, size, size, size // 5, lambda x, y: canvas.put(x, y, theme.CAPTION_TOP))
    s = size / 32
    canvas.line(int(7 * s), int(9 * s), int(16 * s), int(24 * s), theme.WHITE, max(2, int(3 * s)))
    canvas.line(int(16 * s), int(24 * s), int(25 * s), int(9 * s), theme.WHITE, max(2, int(3 * s)))
    return canvas


def files():
    out = {
        "result-line.bmp": lambda path: write_bmp(path, result_line()),
        "veltrix.ico": lambda path: write_ico(path, [icon(16), icon(32)]),
        "nav-mask.bmp": lambda path: write_bmp(path, mask(NAV_SIZE, 5)),
        "run-mask.bmp": lambda path: write_bmp(path, run_mask()),
        "module-mask.bmp": lambda path: write_bmp(path, mask(MODULE_SIZE, 6)),
        "boost-face.bmp": lambda path: write_bmp(path, boost_face(False)),
        "boost-face-pressed.bmp": lambda path: write_bmp(path, boost_face(True)),
        "boost-face-mask.bmp": lambda path: write_bmp(path, mask((300, 40), 6)),
        "link-show-details.bmp": lambda path: write_bmp(path, link_face((110, 24))),
        "link-detail.bmp": lambda path: write_bmp(path, link_face((64, 24))),
        "link-mask-show-details.bmp": lambda path: write_bmp(path, Canvas(110, 24, (0, 0, 0))),
        "link-mask-detail.bmp": lambda path: write_bmp(path, Canvas(64, 24, (0, 0, 0))),
        "main-header.bmp": lambda path: write_bmp(path, framed_header()),
        "main-caption-strip.bmp": lambda path: write_bmp(path, caption_strip()),
        "main-frame-close.bmp": lambda path: write_bmp(path, frame_close()),
        "folder-button.bmp": lambda path: write_bmp(path, folder_face()),
        "issues-badge.bmp": lambda path: write_bmp(path, issues_badge()),
        "duplicate-drop-zone.bmp": lambda path: write_bmp(path, drop_zone()),
        "duplicate-mark.bmp": lambda path: write_bmp(path, duplicate_mark()),
        "folder-button-mask.bmp": lambda path: write_bmp(path, mask(FOLDER_SIZE, 4)),
    }
    for name, pictogram in NAV_PICTOGRAMS.items():
        for pressed in (False, True):
            out[f"nav-{name}{'-pressed' if pressed else ''}.bmp"] = (
                lambda p, d: lambda path: write_bmp(path, nav_face(p, d)))(pictogram, pressed)
    for name, pictogram in MODULE_PICTOGRAMS.items():
        for pressed in (False, True):
            out[f"module-{name}{'-pressed' if pressed else ''}.bmp"] = (
                lambda p, d: lambda path: write_bmp(path, module_face(p, d)))(pictogram, pressed)
    for name in RUN_LOOKS:
        out[f"run-{name}.bmp"] = (lambda n: lambda path: write_bmp(path, run_face(n, False)))(name)
    for level in range(5):
        out[f"health-{level + 1}.bmp"] = (lambda l: lambda path: write_bmp(path, gauge(l)))(level)
    return out
