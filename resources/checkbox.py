"""The suite's check box, drawn into a 16 x 16 cell of a strip: a light box
framed in the frame colour, with the green tick when it is set."""
import theme


def draw_check_box(canvas, left, ticked):
    canvas.fill(left + 2, 2, left + 14, 14, (250, 252, 255))
    canvas.frame(left + 2, 2, left + 14, 14, theme.FRAME)
    if ticked:
        # Two strokes, three pixels thick.
        canvas.line(left + 4, 7, left + 6, 9, theme.TICK, width=3)
        canvas.line(left + 6, 9, left + 11, 4, theme.TICK, width=3)
