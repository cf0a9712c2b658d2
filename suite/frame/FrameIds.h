// Resource ids of the suite library's own resources (ArdentisDLL.rc) and the
// commands of its pages. The skin bitmaps come from the resource library by
// their own ids (CaptionBitmaps in MainFrame.h).
#pragma once

#define IDR_ARDENTIS_FRAME 128      // the frame's icon
#define IDS_OLE_INIT_FAILED 100
#define IDD_CALC_SIZE 9542

// Page commands (the navigation bar's items) and their dialog templates.
#define ID_PAGE_REGISTRY_SCAN 218
#define ID_PAGE_RECOVER 9331
#define ID_PAGE_IGNORE_LIST 9332
#define ID_PAGE_DEFRAG 146
#define ID_PAGE_RAM 806
#define ID_PAGE_INTERNET 805
#define ID_PAGE_PRIVACY_GUARD 164
#define ID_PAGE_SECURE_DELETE 219
#define ID_PAGE_VIRTUAL_KEYBOARD 812
#define ID_PAGE_SCHEDULER 9468
#define ID_PAGE_BLOCKED 9550

#define IDD_RAM_OPTIMIZER 155
#define IDD_INTERNET_OPTIMIZER 165
#define IDD_VIRTUAL_KEYBOARD 9552

// Controls of the stand-in pages.
#define IDC_PAGE_TITLE 1000
#define IDC_PAGE_START 1001
#define IDC_PAGE_RECORDS 1002
#define IDC_PAGE_STOP 9320
