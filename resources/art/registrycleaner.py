"""The registry cleaner window's artwork: its seven tab faces with a pictogram
above the caption (normal and pressed; their mask is the shared picture-button
mask), the Startup Entries faces of Windows 98 and ME and the Defrag faces of
the suite edition (the same pictograms on a warmer face), the band under the
caption and the frame piece of its skin. Its caption buttons are the shared
close and help pictures (optimizers.py)."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import Canvas, mix, rgb, write_bmp  # noqa: E402
import icons  # noqa: E402
import theme  # noqa: E402

BAND = rgb(0x2B6CC3)          # the caption band the frame piece continues
TAB_SIZE = (85, 75)
# Each tab's pictogram and its colour.
TABS = {
    "scan-options": (icons.scan_options, rgb(0x2F6FC8)),
    "recover": (icons.recover, rgb(0x2E8F45)),
    "restore-point": (icons.restore_point, rgb(0xD98C0F)),
    "ignore-list": (icons.ignore_list, rgb(0x7D3C98)),
    "startup": (icons.startup, rgb(0x15878C)),
    "defrag": (icons.defrag, rgb(0xC0392B)),
    "backup": (icons.backup, rgb(0x4A5A70)),
}
BAND_HEIGHT = 64
# The warmer face of the older systems' and the suite edition's tabs.
WARM_TOP, WARM_BOTTOM = rgb(0xFFFBF2), rgb(0xF6E7C8)
WARM_FRAME = rgb(0xB7862C)


def tab_face(name, pressed, warm=False):
    # The selected face stays light enough for the grey caption.
    if warm:
        top, bottom, frame = WARM_TOP, WARM_BOTTOM, WARM_FRAME
        if pressed:
            top, bottom = mix(top, WARM_FRAME, 0.2), mix(bottom, WARM_FRAME, 0.3)
    elif pressed:
        top, bottom = mix(theme.FACE_TOP, theme.HOVER_TOP, 0.3), mix(theme.FACE_BOTTOM, theme.HOVER_BOTTOM, 0.45)
        frame = theme.FRAME
    else:
        top, bottom, frame = theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME
    canvas = face(TAB_SIZE, top, bottom, frame, 6)
    pictogram, colour = TABS[name]
    pictogram(icons.Grid(canvas, (TAB_SIZE[0] - 30) // 2, 6, 30), colour)
    return canvas


def band(height):
    """The band under a caption: a pale blue fading to white, with a soft
    double wave along its foot on the right."""
    width = 1000
    canvas = Canvas(width, height, theme.WHITE)
    canvas.vertical_gradient(0, 0, width, height, rgb(0xD9E6F8), theme.WHITE)
    for x in range(200, width):
        fade = min((x - 200) / 200, 1.0)
        for k, (amplitude, share, colour, strength) in enumerate(
                ((height / 10, 0.45, theme.HOVER_TOP, 0.22), (height / 14, 0.65, theme.CAPTION_TOP, 0.26))):
            crest = height * share + amplitude * math.sin((x + 110 * k) / 60)
            for y in range(max(int(crest), 0), height):
                canvas.pixels[y][x] = mix(canvas.pixels[y][x], colour, strength * fade * (1 - (y - crest) / height))
    return canvas


def pictures():
    result = {
        "cleaner-tab-mask": mask(TAB_SIZE, 6),
        "cleaner-frame": Canvas(8, 8, BAND),
        "cleaner-band": band(BAND_HEIGHT),
        "cleaner-tab-startup-older": tab_face("startup", False, warm=True),
        "cleaner-tab-startup-older-pressed": tab_face("startup", True, warm=True),
        "cleaner-tab-defrag-suite": tab_face("defrag", False, warm=True),
        "cleaner-tab-defrag-suite-pressed": tab_face("defrag", True, warm=True),
    }
    for name in TABS:
        result[f"cleaner-tab-{name}"] = tab_face(name, False)
        result[f"cleaner-tab-{name}-pressed"] = tab_face(name, True)
    return result


def files():
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures().items()}
