"""The suite's look: white client areas framed and captioned in blue."""
from imaging import rgb

WHITE = rgb(0xFFFFFF)
CAPTION_TOP = rgb(0x2F6FC8)      # the caption band, top to bottom
CAPTION_BOTTOM = rgb(0x174A96)
FRAME = rgb(0x1D4F9A)            # window and control frames
FACE_TOP = rgb(0xF7FAFF)         # button faces, top to bottom
FACE_BOTTOM = rgb(0xDCE7F7)
HOVER_TOP = rgb(0x5B95E0)
HOVER_BOTTOM = rgb(0x2D67BE)
DOWN_TOP = rgb(0x1D4F9A)
DOWN_BOTTOM = rgb(0x2F6FC8)
DISABLED = rgb(0xE4E4E4)
DISABLED_FRAME = rgb(0xB0B0B0)
TEXT = rgb(0x111F76)
TICK = rgb(0x1A7F2E)
SEVERITY = {"high": rgb(0xD03B2F), "medium": rgb(0xE8A317), "low": rgb(0x3C9D4E)}
