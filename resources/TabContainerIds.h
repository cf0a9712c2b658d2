// Resource id of the tab container's template (controls/TabDialog.h), shared
// by the registry cleaner and the privacy cleaner windows (TabContainer.rc).
#pragma once

#define IDD_TAB_CONTAINER 131
