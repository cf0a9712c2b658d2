// Resource ids of the suite's animated pictures (resource type "GIF"), shown
// by the picture control (CPictureExLogo); every program that shows them
// includes Animations.rc. Ids 3100-3199 belong to the animations.
#pragma once

#define IDR_SCANNING 3100       // the scan page: a magnifier sweeping over the entries
#define IDR_BUSY_SPINNER 3101   // work in progress: a ring of dots turning
