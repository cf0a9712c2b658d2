// Resource ids of the pictures that several windows name by the same id: the
// small close, minimise and help buttons of the title bands, the frame pieces the skin
// painter places, the mask of the large picture buttons (85 x 75) and the
// face of the standard button whose pressed face doubles as its disabled
// one. A program holds one resource per id, so each has one definition
// (SharedPictures.rc), included by every script whose windows name one.
#pragma once

#define IDB_WINDOW_CLOSE 149
#define IDB_WINDOW_CLOSE_OVER 150
#define IDB_WINDOW_MINIMISE 536
#define IDB_WINDOW_MINIMISE_DOWN 535
#define IDB_WINDOW_HELP 543
#define IDB_WINDOW_HELP_DOWN 542
#define IDB_WINDOW_HELP_MASK 541
#define IDB_FRAME_TOP 147
#define IDB_FRAME_CORNER 285
#define IDB_PICTURE_BUTTON_MASK 180
#define IDB_SKIN_BUTTON_NORMAL 299
#define IDB_SKIN_BUTTON_PRESSED 301
