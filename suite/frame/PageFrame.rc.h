/* The frame's controls in a module page's template: the five pictures of the
   frame (laid out by CPageDialog at every paint) and the page's title static.
   In a page's script: PAGE_FRAME_CONTROLS(1051) among its controls. */
#pragma once
#define PAGE_FRAME_CONTROLS(titleId) \
    CONTROL 713, 713, "Static", SS_BITMAP | WS_CHILD | WS_VISIBLE, 0, 0, 4, 18 \
    CONTROL 712, 714, "Static", SS_BITMAP | WS_CHILD | WS_VISIBLE, 0, 0, 4, 18 \
    CONTROL 711, 711, "Static", SS_BITMAP | WS_CHILD | WS_VISIBLE, 0, 0, 4, 18 \
    CONTROL 708, 715, "Static", SS_BITMAP | WS_CHILD | WS_VISIBLE, 0, 0, 4, 4 \
    CONTROL 709, 716, "Static", SS_BITMAP | WS_CHILD | WS_VISIBLE, 0, 0, 4, 4 \
    LTEXT "", titleId, 16, 9, 130, 12
