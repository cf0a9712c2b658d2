"""The skinned buttons' faces: a push button, a check box, a radio button and a
tab, each with normal, down, over, disabled and focus faces and a mask (white
where the button is transparent). The tests' own faces and masks follow: flat
colours and shapes whose pixels the tests know."""
from imaging import Canvas, mix, write_bmp
import theme

PUSH = (90, 28)
OPTION = (120, 20)
TAB = (100, 26)
FOCUS_FRAME = mix(theme.FRAME, theme.WHITE, 0.45)


def face(size, top, bottom, frame, radius, rounded_top_only=False):
    """A gradient face with a frame, on white, inside a rounded rectangle."""
    width, height = size
    canvas = Canvas(width, height, theme.WHITE)
    span = max(height - 1, 1)
    outline = Canvas(width, height, theme.WHITE)
    bottom_edge = height + radius if rounded_top_only else height
    canvas.rounded(0, 0, width, bottom_edge, radius,
                   lambda x, y: canvas.put(x, y, mix(top, bottom, y / span)))
    outline.rounded(0, 0, width, bottom_edge, radius, lambda x, y: outline.put(x, y, frame))
    inner = Canvas(width, height, theme.WHITE)
    inner.rounded(1, 1, width - 1, bottom_edge - 1, max(radius - 1, 0), lambda x, y: inner.put(x, y, frame))
    # The frame: pixels of the outer shape that the inner shape leaves out.
    for y in range(height):
        for x in range(width):
            if outline.pixels[y][x] == frame and inner.pixels[y][x] != frame:
                canvas.put(x, y, frame)
    return canvas


def mask(size, radius, rounded_top_only=False):
    width, height = size
    canvas = Canvas(width, height, theme.WHITE)
    bottom_edge = height + radius if rounded_top_only else height
    canvas.rounded(0, 0, width, bottom_edge, radius, lambda x, y: canvas.put(x, y, (0, 0, 0)))
    return canvas


def push_faces():
    looks = {
        "normal": (theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME),
        "down": (theme.DOWN_TOP, theme.DOWN_BOTTOM, theme.FRAME),
        "over": (theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME),
        "disabled": (theme.DISABLED, theme.DISABLED, theme.DISABLED_FRAME),
    }
    faces = {name: face(PUSH, *look, radius=4) for name, look in looks.items()}
    focus = face(PUSH, theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME, radius=4)
    focus.frame(2, 2, PUSH[0] - 2, PUSH[1] - 2, FOCUS_FRAME)
    faces["focus"] = focus
    faces["mask"] = mask(PUSH, 4)
    return faces


def option_face(box, ticked, frame, fill):
    """A check box or radio button: the box or circle at the left on white."""
    canvas = Canvas(*OPTION, theme.WHITE)
    top = (OPTION[1] - 13) // 2
    if box:
        canvas.fill(3, top, 16, top + 13, fill)
        canvas.frame(3, top, 16, top + 13, frame)
        if ticked:
            canvas.line(6, top + 6, 8, top + 8, theme.TICK, width=2)
            canvas.line(8, top + 8, 13, top + 3, theme.TICK, width=2)
    else:
        canvas.disc(9.5, top + 6.5, 6.5, frame)
        canvas.disc(9.5, top + 6.5, 5.5, fill)
        if ticked:
            canvas.disc(9.5, top + 6.5, 3, theme.FRAME)
    return canvas


def option_faces(box):
    pale = mix(theme.FACE_TOP, theme.FACE_BOTTOM, 0.5)
    focus = option_face(box, False, theme.FRAME, pale)
    focus.frame(20, 1, OPTION[0] - 1, OPTION[1] - 1, FOCUS_FRAME)
    return {
        "normal": option_face(box, False, theme.FRAME, pale),
        "down": option_face(box, True, theme.FRAME, pale),
        "over": option_face(box, False, theme.HOVER_BOTTOM, theme.WHITE),
        "disabled": option_face(box, False, theme.DISABLED_FRAME, theme.DISABLED),
        "focus": focus,
        "mask": Canvas(*OPTION, (0, 0, 0)),
    }


def tab_faces():
    faces = {
        "normal": face(TAB, theme.FACE_TOP, theme.FACE_BOTTOM, theme.FRAME, 5, True),
        "selected": face(TAB, theme.DOWN_TOP, theme.DOWN_BOTTOM, theme.FRAME, 5, True),
        "over": face(TAB, theme.HOVER_TOP, theme.HOVER_BOTTOM, theme.FRAME, 5, True),
        "disabled": face(TAB, theme.DISABLED, theme.DISABLED, theme.DISABLED_FRAME, 5, True),
        "mask": mask(TAB, 5, True),
    }
    return faces


def flat(width, height, colour):
    return Canvas(width, height, colour)


def shaped_mask():
    """100 x 30: a black block [10, 90) x [5, 25), one pixel a step off white
    at (0, 0), one black pixel in the last column of row 2."""
    canvas = Canvas(100, 30, theme.WHITE)
    canvas.fill(10, 5, 90, 25, (0, 0, 0))
    canvas.put(0, 0, (254, 255, 255))
    canvas.put(99, 2, (0, 0, 0))
    return canvas


def striped_mask():
    """100 x 2: fifty one-pixel black runs per row (every even column)."""
    canvas = Canvas(100, 2, theme.WHITE)
    for x in range(0, 100, 2):
        canvas.fill(x, 0, x + 1, 2, (0, 0, 0))
    return canvas


def half_mask():
    """40 x 20: black on the left half, white on the right."""
    canvas = Canvas(40, 20, theme.WHITE)
    canvas.fill(0, 0, 20, 20, (0, 0, 0))
    return canvas


def tile():
    """4 x 3, every pixel its own colour: (40 x + 20, 60 y + 30, 200)."""
    canvas = Canvas(4, 3)
    for y in range(3):
        for x in range(4):
            canvas.put(x, y, (40 * x + 20, 60 * y + 30, 200))
    return canvas


def test_faces():
    two = Canvas(2, 1)
    two.put(0, 0, (255, 0, 0))
    two.put(1, 0, (0, 0, 255))
    return {
        "test-red": flat(40, 20, (255, 0, 0)),
        "test-green": flat(40, 20, (0, 255, 0)),
        "test-blue": flat(40, 20, (0, 0, 255)),
        "test-grey": flat(40, 20, (96, 96, 96)),
        "test-yellow": flat(40, 20, (255, 255, 0)),
        "test-mask-shape": shaped_mask(),
        "test-mask-white": flat(20, 10, theme.WHITE),
        "test-mask-stripes": striped_mask(),
        "test-mask-half": half_mask(),
        "test-tile": tile(),
        "test-two": two,
    }


def files():
    sets = {"push": push_faces(), "check": option_faces(True), "radio": option_faces(False), "tab": tab_faces()}
    pictures = {f"{family}-{look}": canvas for family, looks in sets.items() for look, canvas in looks.items()}
    pictures.update(test_faces())
    return {f"{name}.bmp": (lambda canvas: lambda path: write_bmp(path, canvas))(canvas)
            for name, canvas in pictures.items()}
