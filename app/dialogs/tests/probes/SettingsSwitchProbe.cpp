// Turns one settings switch on or off as the settings dialog does, with the
// Windows version Wine gives this program:
//   SettingsSwitchProbe <product key> <Run key> <value name> on|off
// Exit code 0 when the switch value was written, 1 when not, 2 for wrong
// arguments.
#include "app/dialogs/SettingsRecord.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5)
        return 2;
    const bool on = wcscmp(argv[4], L"on") == 0;
    if (!on && wcscmp(argv[4], L"off") != 0)
        return 2;
    for (SettingsSwitch which : kSettingsSwitches) {
        if (_wcsicmp(SettingsValueName(which), argv[3]) == 0)
            return CSettingsRecord(argv[1], argv[2]).Write(which, on) ? 0 : 1;
    }
    return 2;
}
