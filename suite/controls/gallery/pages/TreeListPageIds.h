// The "treelist" page's dialog and controls (ids 7140-7159).
#pragma once
#define IDD_TREELIST_PAGE 7140
#define IDC_TREELIST_FRAME 7141
