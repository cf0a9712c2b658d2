"""The Cancel schedule button's faces, by resource id of KelTQResourceDll.dll:
544 normal, 545 down and over, 551 disabled, 552 focus, 546 mask. Rounded
faces in the suite's warm grey beside the blue Set button, 90 x 26."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import mix, write_bmp  # noqa: E402
import theme  # noqa: E402

SIZE = (90, 26)
RADIUS = 5


def pictures():
    top, bottom = theme.WHITE, mix(theme.DISABLED, theme.WHITE, 0.3)
    focus = face(SIZE, top, bottom, theme.FRAME, RADIUS)
    focus.frame(3, 3, SIZE[0] - 3, SIZE[1] - 3, theme.HOVER_BOTTOM)
    return {
        544: face(SIZE, top, bottom, theme.FRAME, RADIUS),
        545: face(SIZE, theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME, RADIUS),
        551: face(SIZE, theme.DISABLED, theme.DISABLED, theme.DISABLED_FRAME, RADIUS),
        552: focus,
        546: mask(SIZE, RADIUS),
    }


def files():
    return {f"suite_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures().items()}
