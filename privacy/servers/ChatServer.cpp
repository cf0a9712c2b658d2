// "TWChat.TWChat": the message archives of Yahoo Messenger (the Archive folder
// of each profile in its program folder) and of ICQ (each account's History
// folder in the user's application data). Contacts and settings stay.
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/ShellFolders.h"

namespace {

// The values identify the options to Selected and to the option macros of CChatServer; they do not
// set the order in which Execute runs them.
enum Option { ICQArchive, YahooArchive };

// Looks in both program folders, because a 32-bit program on 64-bit Windows is installed in the
// x86 one.
void SweepYahoo(COptionSweep& sweep)
{
    const std::wstring programFolders[] = {shellfolders::Folder(CSIDL_PROGRAM_FILES),
                                           shellfolders::Folder(CSIDL_PROGRAM_FILESX86)};
    for (size_t i = 0; i < 2; ++i) {
        // Both ids can give the same folder, as they do for a 32-bit process on 64-bit Windows;
        // the second pass would then repeat the first.
        if (i == 1 && lstrcmpiW(programFolders[0].c_str(), programFolders[1].c_str()) == 0)
            break;
        const std::wstring profiles = shellfolders::Join(programFolders[i], L"Yahoo!\\Messenger\\Profiles");
        for (const std::wstring& profile : shellfolders::Subfolders(profiles))
            sweep.FolderContents(shellfolders::Join(profile, L"Archive"));
    }
}

// Accounts may sit directly below "ICQ" or below "ICQ\Profiles", so both levels are listed and
// each account's History is emptied.
void SweepICQ(COptionSweep& sweep)
{
    for (LPCWSTR folder : {L"ICQ", L"ICQ\\Profiles"})
        for (const std::wstring& account :
             shellfolders::Subfolders(shellfolders::Join(shellfolders::Folder(CSIDL_APPDATA), folder)))
            sweep.FolderContents(shellfolders::Join(account, L"History"));
}

// Execute sweeps Yahoo before ICQ and checks for a stop before each. Every COptionSweep lives in
// its own block, so it is destroyed before the next option starts and before run, which it refers
// to. The result is S_OK even after a stop.
class CChatServer final : public CPageServer<ITWChat, &IID_ITWChat> {
public:
    VTR_SERVER_UNUSED(Unused7)
    VTR_SERVER_UNUSED(Unused8)
    VTR_SERVER_UNUSED(Unused9)
    VTR_SERVER_OPTION(EraseICQArchive, ICQArchive)
    VTR_SERVER_OPTION(EraseYahooArchive, YahooArchive)

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        CServerRun run(L"Messenger");
        if (Selected(YahooArchive) && !run.Stopped()) {
            COptionSweep sweep(run, L"Yahoo Message Archive");
            SweepYahoo(sweep);
        }
        if (Selected(ICQArchive) && !run.Stopped()) {
            COptionSweep sweep(run, L"ICQ Message Archive");
            SweepICQ(sweep);
        }
        return S_OK;
    }
};

} // namespace

IUnknown* CreateChatServer() { return NewServer<CChatServer, ITWChat>(); }
