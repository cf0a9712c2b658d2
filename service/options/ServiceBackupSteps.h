// The service's build of the registry backups (CBackup, options codes 8 to
// 11): Explorer is ended for a backup only when Windows is no normally
// started Vista, 7 or 8, and it and the tray program come back as the
// logged-on user; a restore ends Explorer and restarts Windows; refusals are
// the options requests' lines in the service log.
#pragma once
#include "foundation/backups/Backup.h"

CBackup::Steps ServiceBackupSteps();
