// Resource ids of the picture check boxes and radio buttons that the windows
// load into their bitmap buttons (CBitmapButtonXP) to show a state they keep
// themselves. Programs include PictureOptions.rc.
#pragma once

#define IDB_PICTURE_CHECK_SET 517
#define IDB_PICTURE_CHECK_CLEAR 518
#define IDB_PICTURE_RADIO_CLEAR 519
#define IDB_PICTURE_RADIO_SELECTED 520
