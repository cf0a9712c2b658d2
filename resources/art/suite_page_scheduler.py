"""The common scheduler page's settings buttons, pictures of the suite library
itself: one face (9483) for every state and its mask (9484), a small rounded
button in the page's light blue, 84 x 24. Files page_scheduler_<id>.bmp."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import mix, write_bmp  # noqa: E402
import theme  # noqa: E402

SIZE = (84, 24)
RADIUS = 5


def files():
    pictures = {
        9483: face(SIZE, theme.WHITE, mix(theme.FACE_BOTTOM, theme.WHITE, 0.6), theme.FRAME, RADIUS),
        9484: mask(SIZE, RADIUS),
    }
    return {f"page_scheduler_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures.items()}
