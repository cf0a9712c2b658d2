// Resource ids of the artwork that the control kit's own code loads; every
// program that uses those controls includes ControlKit.rc.
#pragma once

#define IDB_TREE_CHECKBOXES 224   // the tree-list's state images

// The tree-list: severity badges of the category rows, and the category icons
// (in the order of the icon list, images 0 to 14).
#define IDB_BADGE_LOW 216
#define IDB_BADGE_MEDIUM 222
#define IDB_BADGE_HIGH 223
#define IDI_CATEGORY_STARTUP 206
#define IDI_CATEGORY_START_MENU 212
#define IDI_CATEGORY_SHARED_DLL 213
#define IDI_CATEGORY_FONT 200
#define IDI_CATEGORY_APPLICATION_INFO 204
#define IDI_CATEGORY_SOUND 208
#define IDI_CATEGORY_CURRENT_USER 207
#define IDI_CATEGORY_FILE_EXTENSION 211
#define IDI_CATEGORY_SHARED_FOLDER 205
#define IDI_CATEGORY_HELP_FILE 209
#define IDI_CATEGORY_MRU 203
#define IDI_CATEGORY_EMPTY_KEY 215
#define IDI_CATEGORY_COM 202
#define IDI_CATEGORY_DEEP_SCAN 214
#define IDI_CATEGORY_SHORTCUT 210

// The HTML list's check boxes (two 16 x 16 images, magenta transparent).
#define IDB_HTMLLIST_CHECKBOXES 140
