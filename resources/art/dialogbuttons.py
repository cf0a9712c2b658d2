"""The dialogs' standard push buttons, 115 x 28: two skins (normal, pressed and
a mask, white where the button is transparent), light faces under a grey
caption. The first is the default button's (OK), the second the other
buttons' (Cancel)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from buttons import face, mask  # noqa: E402
from imaging import mix, write_bmp  # noqa: E402
import theme  # noqa: E402

SIZE = (115, 28)
RADIUS = 4
PRESSED_TOP = mix(theme.HOVER_TOP, theme.WHITE, 0.65)
PRESSED_BOTTOM = mix(theme.HOVER_BOTTOM, theme.WHITE, 0.55)
PLAIN_TOP = theme.WHITE
PLAIN_BOTTOM = mix(theme.DISABLED, theme.WHITE, 0.3)


def skins():
    return {
        "dialog-button-normal": face(SIZE, theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME, RADIUS),
        "dialog-button-pressed": face(SIZE, PRESSED_TOP, PRESSED_BOTTOM, theme.FRAME, RADIUS),
        "dialog-button-mask": mask(SIZE, RADIUS),
        "dialog-button-plain-normal": face(SIZE, PLAIN_TOP, PLAIN_BOTTOM, theme.DISABLED_FRAME, RADIUS),
        "dialog-button-plain-pressed": face(SIZE, theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME, RADIUS),
        "dialog-button-plain-mask": mask(SIZE, RADIUS),
    }


def files():
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in skins().items()}
