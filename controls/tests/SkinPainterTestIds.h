// Resource ids of the skin painter's and the message box's tests, in the
// range 3400-3499.
#pragma once

#define IDD_TEST_SKIN 3400          // a dialog with eight frame pictures and one other static
#define IDC_TEST_FRAME_FIRST 3411   // the frame pictures 3411 to 3418, in the painter's order
#define IDC_TEST_OTHER_STATIC 3410  // a static that is no frame picture

#define IDS_TEST_SHORT 3420         // "Scan finished"
#define IDS_TEST_LONG 3421          // 1100 characters: "0123456789" 110 times
#define IDS_TEST_MISSING 3499       // no entry
#define IDB_TEST_BAND 3430          // 4 x 3, every pixel its own colour: (40 x + 20, 60 y + 30, 200)
#define IDB_TEST_NO_BAND 3498       // no bitmap
