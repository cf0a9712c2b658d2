// The "markup" page's dialog (ids 7540-7559).
#pragma once
#define IDD_MARKUP_PAGE 7540
