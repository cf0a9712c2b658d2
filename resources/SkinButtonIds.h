// Resource ids of the skinned buttons' faces (normal, down, over, disabled,
// focus, mask): a push button, a check box, a radio button and a tab whose
// selected look is its down face. Programs include SkinButtons.rc.
#pragma once

#define IDB_PUSH_NORMAL 3000
#define IDB_PUSH_DOWN 3001
#define IDB_PUSH_OVER 3002
#define IDB_PUSH_DISABLED 3003
#define IDB_PUSH_FOCUS 3004
#define IDB_PUSH_MASK 3005

#define IDB_CHECK_NORMAL 3010
#define IDB_CHECK_DOWN 3011
#define IDB_CHECK_OVER 3012
#define IDB_CHECK_DISABLED 3013
#define IDB_CHECK_FOCUS 3014
#define IDB_CHECK_MASK 3015

#define IDB_RADIO_NORMAL 3020
#define IDB_RADIO_DOWN 3021
#define IDB_RADIO_OVER 3022
#define IDB_RADIO_DISABLED 3023
#define IDB_RADIO_FOCUS 3024
#define IDB_RADIO_MASK 3025

#define IDB_TAB_NORMAL 3030
#define IDB_TAB_SELECTED 3031
#define IDB_TAB_OVER 3032
#define IDB_TAB_DISABLED 3033
#define IDB_TAB_MASK 3034
