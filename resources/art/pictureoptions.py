"""The picture check boxes and radio buttons of the bitmap buttons: a box or a
circle alone on white, set (ticked) or clear, in the suite's blue."""
from imaging import Canvas, mix, write_bmp
import theme

SIZE = 17


def picture(box, ticked):
    canvas = Canvas(SIZE, SIZE, theme.WHITE)
    pale = mix(theme.FACE_TOP, theme.FACE_BOTTOM, 0.5)
    if box:
        canvas.fill(2, 2, 15, 15, pale)
        canvas.frame(2, 2, 15, 15, theme.FRAME)
        if ticked:
            canvas.line(5, 8, 7, 10, theme.TICK, width=2)
            canvas.line(7, 10, 12, 5, theme.TICK, width=2)
    else:
        canvas.disc(8.5, 8.5, 6.5, theme.FRAME)
        canvas.disc(8.5, 8.5, 5.5, pale)
        if ticked:
            canvas.disc(8.5, 8.5, 3, theme.FRAME)
    return canvas


def files():
    pictures = {
        "picture-check-set": picture(True, True),
        "picture-check-clear": picture(True, False),
        "picture-radio-selected": picture(False, True),
        "picture-radio-clear": picture(False, False),
    }
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures.items()}
