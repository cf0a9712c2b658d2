// The tree-list's pictures in the suite library's own resources
// (SuiteTreeList.rc): the check boxes' strip, the severity badges and the
// entry icons. Plain defines: the resource script includes this file too.
#pragma once

#define IDB_SUITE_TREE_CHECKBOXES 619
#define IDB_SUITE_BADGE_0 531
#define IDB_SUITE_BADGE_1 533
#define IDB_SUITE_BADGE_2 532
// Entry icons, by image index: 0-14 are 220-234, 15 is 242, 16-20 are 236-241.
#define IDI_SUITE_ENTRY_FIRST 220
#define IDI_SUITE_ENTRY_15 242
#define IDI_SUITE_ENTRY_16 236
