// Resource ids of the skinned-button tests' own faces and masks (drawn with
// the suite's artwork; see resources/art/buttons.py for their pixels).
#pragma once

#define IDB_TEST_RED 3060          // 40 x 20 flat faces
#define IDB_TEST_GREEN 3061
#define IDB_TEST_BLUE 3062
#define IDB_TEST_GREY 3063
#define IDB_TEST_YELLOW 3064
#define IDB_TEST_MASK_SHAPE 3065   // 100 x 30, a block and two single pixels
#define IDB_TEST_MASK_WHITE 3066   // 20 x 10, all white
#define IDB_TEST_MASK_STRIPES 3067 // 100 x 2, fifty runs a row
#define IDB_TEST_MASK_HALF 3068    // 40 x 20, black left half
#define IDB_TEST_TILE 3069         // 4 x 3, a colour per pixel
#define IDB_TEST_TWO 3070          // 2 x 1, red and blue
