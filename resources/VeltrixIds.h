// Resource ids of Veltrix.exe's own resources (Veltrix.rc).
#pragma once

// The main window's stand-in until the main window is built.
#define IDD_VELTRIX_PLACEHOLDER 100
#define IDC_PLACEHOLDER_NOTE 1001
#define IDC_PLACEHOLDER_REQUESTS 1002
#define IDC_PLACEHOLDER_SCHEDULED 1003
