// Resource ids of the tab container's, tool tip's and bitmap button's tests
// (PanesTests.rc), in the range 3600-3649.
#pragma once

#define IDD_TEST_TAB_CONTAINER 3600   // a child dialog of 400 x 250 dialog units
#define IDS_TEST_TIP_FIRST 3610       // tool tip texts of the tab buttons, 3610-3617
#define IDS_TEST_TIP_TWO_LINES 3620   // a tip of two lines with "\r\n" line ends
