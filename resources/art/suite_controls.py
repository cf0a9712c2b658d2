"""The suite library's skinned button faces, by resource id of
KelTQResourceDll.dll: the message box's OK button (542 normal, 543 down and
over, 548 disabled, 547 focus, 680 mask) and the yes/no box's buttons (145
normal, 149 down and over, 146 disabled, 147 focus, 148 mask). Rounded faces
in the suite's blues, 90 x 26, their masks white outside the rounding."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import mix, write_bmp  # noqa: E402
import theme  # noqa: E402

SIZE = (90, 26)
RADIUS = 5
FOCUS_FRAME = theme.HOVER_BOTTOM


def button_set(top, bottom):
    """Normal, down, disabled, focus and mask of one button."""
    focus = face(SIZE, top, bottom, theme.FRAME, RADIUS)
    focus.frame(3, 3, SIZE[0] - 3, SIZE[1] - 3, FOCUS_FRAME)
    return {
        "normal": face(SIZE, top, bottom, theme.FRAME, RADIUS),
        "down": face(SIZE, theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME, RADIUS),
        "disabled": face(SIZE, theme.DISABLED, theme.DISABLED, theme.DISABLED_FRAME, RADIUS),
        "focus": focus,
        "mask": mask(SIZE, RADIUS),
    }


def pictures():
    ok = button_set(theme.FACE_TOP, theme.FACE_BOTTOM)
    yes_no = button_set(theme.WHITE, mix(theme.FACE_BOTTOM, theme.HOVER_TOP, 0.25))
    return {
        542: ok["normal"], 543: ok["down"], 548: ok["disabled"], 547: ok["focus"], 680: ok["mask"],
        145: yes_no["normal"], 149: yes_no["down"], 146: yes_no["disabled"], 147: yes_no["focus"],
        148: yes_no["mask"],
    }


def files():
    return {f"suite_{number}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for number, canvas in pictures().items()}
