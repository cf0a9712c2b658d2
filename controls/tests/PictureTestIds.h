// Resource ids of the picture control's test pictures (drawn by
// resources/art/animations.py), in the animations' range 3100-3199.
#pragma once

#define IDR_TEST_FRAMES 3150      // five frames: sizes, places, delays, disposal methods
#define IDR_TEST_TIMING 3151      // red 600 ms, six frames of delays 0-4 or none (100 ms each)
#define IDR_TEST_DISPOSAL 3152    // disposal methods 2 and 3 on a grey screen
#define IDR_TEST_STILL_GIF 3153   // one image: orange left half, teal right half
#define IDR_TEST_STILL_BMP 3154   // the same picture as a bitmap file (RCDATA)
#define IDR_TEST_FAST 3155        // sixteen frames of delay 5 (red mark), sixteen of delay 4 (yellow mark)
