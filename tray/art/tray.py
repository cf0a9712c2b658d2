#!/usr/bin/env python3
"""Draws the tray program's own pictures into a folder: the menu's help,
about and exit icons and the splash picture (as a BMP, which the build turns
into the JPEG the program shows):
  tray.py <output folder>"""
import math
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here.parent.parent / "resources"))
sys.path.insert(0, str(here.parent.parent / "resources" / "art"))
from imaging import Canvas, rgb, write_bmp, write_ico  # noqa: E402
from shapes import paint, word, word_width  # noqa: E402
import theme  # noqa: E402

PRODUCT_NAME = "VELTRIX"

SPLASH_SIZE = (320, 160)


def round_icon(size, colour, mark):
    canvas = Canvas(size, size, alpha=0)
    c = (size - 1) / 2
    canvas.disc(c + 0.5, c + 0.5, size / 2 - 0.5, colour)
    mark(canvas, size / 16)
    return canvas


def help_mark(canvas, s):
    # A question mark: an arc, its stem and the dot.
    for step in range(0, 200, 4):
        angle = math.radians(160 - step * 1.1)
        canvas.put(round(8 * s + 3 * s * math.cos(angle)), round(6 * s - 3 * s * math.sin(angle)), theme.WHITE)
        canvas.put(round(8 * s + 3 * s * math.cos(angle)), round(6.7 * s - 3 * s * math.sin(angle)), theme.WHITE)
    canvas.fill(round(7.4 * s), round(8.5 * s), round(8.8 * s), round(10.5 * s), theme.WHITE)
    canvas.fill(round(7.4 * s), round(11.5 * s), round(8.8 * s), round(13 * s), theme.WHITE)


def about_mark(canvas, s):
    # An "i": its dot and its stem.
    canvas.fill(round(7.2 * s), round(3 * s), round(8.8 * s), round(4.8 * s), theme.WHITE)
    canvas.fill(round(7.2 * s), round(6.2 * s), round(8.8 * s), round(13 * s), theme.WHITE)


def exit_mark(canvas, s):
    # A cross.
    for i in range(round(4 * s), round(12 * s)):
        for w in (0, 1):
            canvas.put(i + w, i, theme.WHITE)
            canvas.put(i + w, round(15 * s) - i, theme.WHITE)


def splash():
    width, height = SPLASH_SIZE
    canvas = Canvas(width, height)
    canvas.vertical_gradient(0, 0, width, height, rgb(0x2B6CC3), rgb(0x0E2F5C))
    canvas.frame(0, 0, width, height, rgb(0xFFFFFF), 2)
    # The product's check mark, large, in a white disc.
    canvas.disc(80, 80, 46, rgb(0xFFFFFF))
    canvas.line(56, 78, 76, 104, rgb(0x2B6CC3), 9)
    canvas.line(76, 104, 108, 56, rgb(0x2B6CC3), 9)
    # The product's name beside it, in white, centred in the space right of the disc.
    height_of_letters = 26
    left = 134 + (width - 146 - word_width(PRODUCT_NAME, height_of_letters)) / 2
    shape, _ = word(PRODUCT_NAME, left, 80 + height_of_letters / 2, height_of_letters, 2.6)
    paint(canvas, shape, rgb(0xFFFFFF))
    return canvas


def main(out):
    out.mkdir(parents=True, exist_ok=True)
    icons = {
        "tray-help.ico": (rgb(0x2E8B57), help_mark),
        "tray-about.ico": (rgb(0x2B6CC3), about_mark),
        "tray-exit.ico": (rgb(0xC0392B), exit_mark),
    }
    for name, (colour, mark) in icons.items():
        write_ico(str(out / name), [round_icon(16, colour, mark), round_icon(32, colour, mark)])
    write_bmp(str(out / "tray-splash.bmp"), splash())


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
