"""The scan categories' icons of the tree-list's rows: 16 x 16, 32-bit with
mask, one pictogram each in blue on white. The tree-list's icon list holds
them as images 0 to 14, in category order."""
from imaging import Canvas, mix, write_ico
import theme

BLUE = theme.CAPTION_TOP
DARK = theme.FRAME
PALE = mix(theme.CAPTION_TOP, theme.WHITE, 0.75)
PAPER = theme.WHITE


def blank():
    return Canvas(16, 16, PAPER, alpha=0)


def page(c, left=3, top=1, right=13, bottom=15):
    """A sheet of paper with a blue outline."""
    c.fill(left, top, right, bottom, PAPER)
    c.frame(left, top, right, bottom, DARK)


def lines(c, left, top, right, count, step=2):
    for i in range(count):
        c.fill(left, top + i * step, right, top + i * step + 1, BLUE)


def startup():             # a power symbol
    c = blank()
    c.disc(8, 8.5, 6.5, BLUE)
    c.disc(8, 8.5, 4.5, PAPER)
    c.fill(6, 1, 10, 7, PAPER, alpha=0)
    c.fill(7, 1, 9, 9, DARK)
    return c


def start_menu():           # a window of four panes
    c = blank()
    for left, top in ((1, 1), (9, 1), (1, 9), (9, 9)):
        c.fill(left, top, left + 6, top + 6, BLUE)
        c.fill(left + 1, top + 1, left + 5, top + 5, PALE)
    return c


def shared_dll():           # a gear-like cog: a ring with teeth
    c = blank()
    for x, y in ((7, 0), (7, 13), (0, 7), (13, 7), (2, 2), (12, 2), (2, 12), (12, 12)):
        c.fill(x, y, x + 3 if x in (0, 13, 7) else x + 2, y + 3 if y in (0, 13, 7) else y + 2, DARK)
    c.disc(8, 8, 6, BLUE)
    c.disc(8, 8, 2.5, PAPER)
    return c


def font():                 # a capital A on a page
    c = blank()
    page(c, 2, 1, 14, 15)
    c.line(4, 13, 8, 3, BLUE)
    c.line(8, 3, 12, 13, BLUE)
    c.line(5, 13, 8, 4, BLUE)
    c.fill(6, 9, 11, 10, BLUE)
    return c


def application_info():     # a round "i" sign
    c = blank()
    c.disc(8, 8, 7.5, BLUE)
    c.fill(7, 3, 9, 5, PAPER)
    c.fill(7, 6, 9, 13, PAPER)
    return c


def sound():                # a loudspeaker with waves
    c = blank()
    c.fill(1, 6, 5, 11, BLUE)
    for i in range(5):
        c.fill(5 + i, 6 - i, 6 + i, 11 + i, BLUE)
    c.fill(12, 4, 13, 13, DARK)
    c.fill(14, 2, 15, 15, DARK)
    return c


def current_user():         # a person
    c = blank()
    c.disc(8, 5, 3.5, BLUE)
    c.rounded(2, 10, 14, 18, 5, lambda x, y: c.put(x, y, BLUE))
    c.disc(8, 5, 1.5, PALE)
    return c


def file_extension():       # a page with a dotted extension band
    c = blank()
    page(c)
    c.fill(3, 9, 13, 14, BLUE)
    for x in (5, 8, 11):
        c.fill(x - 1, 11, x, 12, PAPER)
    lines(c, 5, 3, 11, 3)
    return c


def shared_folder():        # a folder held by a hand-like bar
    c = blank()
    c.fill(1, 3, 7, 5, BLUE)
    c.fill(1, 5, 15, 12, BLUE)
    c.fill(2, 6, 14, 11, PALE)
    c.fill(0, 13, 16, 15, DARK)
    return c


def help_file():            # a question mark in a circle
    c = blank()
    c.disc(8, 8, 7.5, BLUE)
    c.fill(5, 3, 11, 5, PAPER)
    c.fill(9, 5, 11, 8, PAPER)
    c.fill(7, 7, 10, 9, PAPER)
    c.fill(7, 9, 9, 10, PAPER)
    c.fill(7, 11, 9, 13, PAPER)
    return c


def mru():                  # a clock
    c = blank()
    c.disc(8, 8, 7.5, DARK)
    c.disc(8, 8, 6, PAPER)
    c.fill(7, 3, 9, 9, BLUE)
    c.fill(8, 7, 12, 9, BLUE)
    return c


def empty_key():            # an empty box, open at the top
    c = blank()
    c.fill(2, 5, 14, 15, BLUE)
    c.fill(4, 5, 12, 13, PAPER)
    c.line(1, 4, 4, 1, DARK, width=2)
    c.line(12, 1, 15, 4, DARK, width=2)
    return c


def com():                  # two linked blocks
    c = blank()
    c.fill(1, 1, 8, 8, BLUE)
    c.fill(8, 8, 15, 15, BLUE)
    c.fill(3, 3, 6, 6, PALE)
    c.fill(10, 10, 13, 13, PALE)
    c.fill(5, 8, 7, 12, DARK)
    c.fill(5, 10, 10, 12, DARK)
    return c


def deep_scan():            # a magnifying glass
    c = blank()
    c.disc(6.5, 6.5, 5.5, DARK)
    c.disc(6.5, 6.5, 3.8, PALE)
    c.line(10, 10, 14, 14, BLUE, width=3)
    return c


def shortcut():             # a page with the shortcut arrow
    c = blank()
    page(c, 1, 1, 15, 15)
    c.fill(2, 8, 8, 14, BLUE)
    c.line(3, 12, 6, 9, PAPER)
    c.fill(4, 9, 7, 10, PAPER)
    c.fill(6, 9, 7, 12, PAPER)
    lines(c, 4, 3, 12, 2)
    return c


# Icon id -> pictogram, in the order of the icon list (images 0 to 14).
ICONS = [
    (206, "category-startup.ico", startup),
    (212, "category-start-menu.ico", start_menu),
    (213, "category-shared-dll.ico", shared_dll),
    (200, "category-font.ico", font),
    (204, "category-application-info.ico", application_info),
    (208, "category-sound.ico", sound),
    (207, "category-current-user.ico", current_user),
    (211, "category-file-extension.ico", file_extension),
    (205, "category-shared-folder.ico", shared_folder),
    (209, "category-help-file.ico", help_file),
    (203, "category-mru.ico", mru),
    (215, "category-empty-key.ico", empty_key),
    (202, "category-com.ico", com),
    (214, "category-deep-scan.ico", deep_scan),
    (210, "category-shortcut.ico", shortcut),
]


def files():
    return {name: (lambda path, draw=draw: write_ico(path, [draw()])) for _, name, draw in ICONS}
