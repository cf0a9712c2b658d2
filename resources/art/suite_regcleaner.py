"""The registry cleaner scan page's Ignore button in the resource library
(KelTQResourceDll.dll): 544 normal, 545 down and over, 551 disabled, 552 focus
and 546 mask; amber faces, 90 x 26, set apart from the page's blue buttons."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import write_bmp  # noqa: E402
import theme  # noqa: E402

SIZE = (90, 26)
RADIUS = 5
AMBER_TOP = (255, 244, 214)
AMBER_BOTTOM = (245, 206, 120)
AMBER_FRAME = (176, 120, 20)


def pictures():
    focus = face(SIZE, AMBER_TOP, AMBER_BOTTOM, AMBER_FRAME, RADIUS)
    focus.frame(3, 3, SIZE[0] - 3, SIZE[1] - 3, AMBER_FRAME)
    return {
        544: face(SIZE, AMBER_TOP, AMBER_BOTTOM, AMBER_FRAME, RADIUS),
        545: face(SIZE, AMBER_BOTTOM, AMBER_FRAME, AMBER_FRAME, RADIUS),
        551: face(SIZE, theme.DISABLED, theme.DISABLED, theme.DISABLED_FRAME, RADIUS),
        552: focus,
        546: mask(SIZE, RADIUS),
    }


def files():
    return {f"suite_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures().items()}
