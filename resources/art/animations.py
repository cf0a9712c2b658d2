"""The animated pictures: the scan page's magnifier sweeping over a list of
entries and the busy spinner, both on the white of the client areas; and the
pictures of the picture control's tests, whose frames have known colours,
sizes, places, delays and disposal methods."""
import math

from imaging import Canvas, mix, rgb, write_bmp, write_gif
import theme

LENS = rgb(0x2F6FC8)
LENS_GLASS = rgb(0xD6E6FA)
HANDLE = rgb(0x174A96)
LINE = rgb(0xB9C7DC)
PAGE = rgb(0xFBFCFF)


def magnifier(canvas, cx, cy):
    """A lens of radius 9 centred on (cx, cy) with its handle to the lower right."""
    canvas.disc(cx, cy, 9, LENS)
    canvas.disc(cx, cy, 6.5, LENS_GLASS)
    canvas.disc(cx - 2.5, cy - 2.5, 1.5, theme.WHITE)
    for step in range(7):
        canvas.disc(cx + 8 + step, cy + 8 + step, 2.2, HANDLE)


def scanning_frame(t):
    """The page with its entry lines and the lens at t (0..1) of its sweep."""
    canvas = Canvas(64, 48, theme.WHITE)
    canvas.fill(6, 4, 46, 44, PAGE)
    canvas.frame(6, 4, 46, 44, theme.FRAME)
    for row in range(5):
        y = 10 + row * 7
        canvas.fill(11, y, 41 - (row % 2) * 8, y + 2, LINE)
    # Left to right and back along a shallow arc over the lines.
    sweep = (1 - math.cos(2 * math.pi * t)) / 2
    cx = 18 + sweep * 24
    cy = 20 + math.sin(2 * math.pi * t) * 5
    magnifier(canvas, cx, cy)
    return canvas


def spinner_frame(step, count=8, size=32, ring=11, dot=3):
    """Eight dots on a ring; the dark one leads, the lighter ones trail."""
    canvas = Canvas(size, size, theme.WHITE)
    centre = size / 2
    for index in range(count):
        age = (step - index) % count
        colour = mix(theme.CAPTION_BOTTOM, theme.FACE_BOTTOM, min(age / 4, 1))
        angle = 2 * math.pi * index / count - math.pi / 2
        canvas.disc(centre + ring * math.cos(angle), centre + ring * math.sin(angle), dot if age else dot + 0.5, colour)
    return canvas


def solid(width, height, colour):
    return Canvas(width, height, colour)


# The tests' colours: each frame one colour the test looks for.
RED, GREEN, BLUE = rgb(0xFF0000), rgb(0x00FF00), rgb(0x0000FF)
GREY, YELLOW = rgb(0x808080), rgb(0xFFFF00)
ORANGE, TEAL = rgb(0xFF8000), rgb(0x008080)


def write_test_frames(path):
    """Sizes, places, delays and disposal methods to parse: delays 0, 4 and 5,
    a frame without graphic control extension, a long delay."""
    frames = [solid(40, 30, RED), solid(20, 10, GREEN), solid(10, 20, BLUE), solid(8, 8, YELLOW),
              solid(40, 30, GREY)]
    write_gif(path, frames, [0, 4, 5, None, 250], disposals=[1, 2, 3, 0, 0],
              offsets=[(0, 0), (5, 6), (30, 10), (1, 2), (0, 0)])


def write_test_timing(path):
    """Red for 600 ms, then six frames of green and blue whose delays are 0 to
    4 hundredths or none: 100 ms each, a cycle of 1200 ms."""
    frames = [solid(24, 16, RED)] + [solid(24, 16, GREEN if i % 2 == 0 else BLUE) for i in range(6)]
    write_gif(path, frames, [60, 0, 2, 4, None, 1, 3])


def write_test_fast(path):
    """Sixteen frames of delay 5 (50 ms) with a red mark on the right, then
    sixteen of delay 4 (raised to 100 ms) with a yellow one; green and blue
    by turns on the left: the red mark shows half as long as the yellow."""
    frames, delays = [], []
    for mark, delay in ((RED, 5), (YELLOW, 4)):
        for i in range(16):
            frame = solid(24, 16, GREEN if i % 2 == 0 else BLUE)
            frame.fill(16, 0, 24, 16, mark)
            frames.append(frame)
            delays.append(delay)
    write_gif(path, frames, delays)


def write_test_disposal(path):
    """A grey screen; a red square at the top left that is replaced by the
    background; a blue square at the bottom right that gives back the grey;
    then a green marker at the top right. 600 ms each, the blue square 3 s."""
    frames = [solid(32, 32, GREY), solid(16, 16, RED), solid(16, 16, BLUE), solid(8, 8, GREEN)]
    write_gif(path, frames, [60, 60, 300, 60], disposals=[1, 2, 3, 1],
              offsets=[(0, 0), (0, 0), (16, 16), (24, 0)])


def still_canvas():
    """Orange on the left half, teal on the right."""
    canvas = solid(20, 10, ORANGE)
    canvas.fill(10, 0, 20, 10, TEAL)
    return canvas


def files():
    return {
        "scanning.gif": lambda path: write_gif(path, [scanning_frame(i / 16) for i in range(16)], [6] * 16),
        "busy-spinner.gif": lambda path: write_gif(path, [spinner_frame(i) for i in range(8)], [10] * 8),
        "test-frames.gif": write_test_frames,
        "test-timing.gif": write_test_timing,
        "test-fast.gif": write_test_fast,
        "test-disposal.gif": write_test_disposal,
        "test-still.gif": lambda path: write_gif(path, [still_canvas()], [10]),
        "test-still.bmp": lambda path: write_bmp(path, still_canvas()),
    }
