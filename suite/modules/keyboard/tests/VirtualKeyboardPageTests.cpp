// The virtual keyboard page in the library's frame (module type 3): every
// showing starts Autoweft (our stand-in) from <Program Files (x86)>\<product
// folder>, with that folder current; the page is made once; without the
// program the page shows all the same, with no message.
#include "testsupport/windows/SuiteFrameSession.h"
#include <shlobj.h>
#include <sstream>

namespace {

using namespace suiteframe;

const wchar_t kProductFolder[] = L"VeltrixTestsKeyboard";

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILESX86, nullptr, 0, path);
    return std::wstring(path) + L"\\" + kProductFolder;
}

std::vector<std::string> Starts()
{
    std::vector<std::string> lines;
    std::istringstream in(ReadText(ProgramFolder() + L"\\Autoweft.starts.txt"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Cuts each wide character down to one byte, which is right only for ASCII text such as
// kProductFolder.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Walks the direct children of the view, hidden ones too, so a second copy of the page would be
// counted even when it is not on show. Each comparison adds 0 or 1.
int PagesWithTitle(HWND frame, const std::wstring& title)
{
    int count = 0;
    HWND view = ::GetDlgItem(frame, 0xE900);
    for (HWND child = ::GetWindow(view, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        count += ControlText(child, 1051) == title;
    return count;
}

// The old log is deleted and the product folder setting written before the base SetUp runs.
// TearDown lets the base finish first, then deletes the files before the folder, since
// RemoveDirectoryW takes only an empty one.
class VirtualKeyboardPage : public FrameSession {
protected:
    void SetUp() override
    {
        ::CreateDirectoryW(ProgramFolder().c_str(), nullptr);
        ::DeleteFileW((ProgramFolder() + L"\\Autoweft.starts.txt").c_str());
        WriteSettings({{L"APP_PATH_PROD_FOLDER", kProductFolder}});
        FrameSession::SetUp();
    }
    void TearDown() override
    {
        FrameSession::TearDown();
        ::DeleteFileW((ProgramFolder() + L"\\Autoweft.exe").c_str());
        ::DeleteFileW((ProgramFolder() + L"\\Autoweft.starts.txt").c_str());
        ::RemoveDirectoryW(ProgramFolder().c_str());
    }
};

TEST_F(VirtualKeyboardPage, EachShowingStartsAutoweftFromItsFolderAndThePageIsMadeOnce)
{
    ASSERT_TRUE(::CopyFileW((suiteframe::Folder() + L"Autoweft.exe").c_str(), (ProgramFolder() + L"\\Autoweft.exe").c_str(), FALSE));
    const std::wstring title = LanguageText(L"IDS_VIRTUAL_KEYBOARD");
    OpenAndDrive(3, [&](HWND frame) {
        Check(WaitFor([&] { return VisiblePage(frame) && ControlText(VisiblePage(frame), 1051) == title; }),
              "the page shows its title");
        // The program starts in a process of its own and writes its log in its own time, so the
        // count is waited for and not read once.
        Check(WaitFor([&] { return Starts().size() == 1; }), "the first showing starts Autoweft");
        Check(suitetests::OpenByTheBar(frame, 0, title, 1051) != nullptr, "the bar shows the page again");
        Check(WaitFor([&] { return Starts().size() == 2; }), "the next showing starts it again");
        Check(PagesWithTitle(frame, title) == 1, "one page");
        CloseFrame(frame);
    });
    // Each line has to begin with "started ", name Autoweft.exe and end with " in " and the
    // product folder, which shows the current folder of the started program.
    const std::string expected = " in " + Narrow(ProgramFolder());
    for (const std::string& line : Starts()) {
        EXPECT_EQ(0u, line.find("started ")) << line;
        EXPECT_NE(std::string::npos, line.find("Autoweft.exe")) << line;
        EXPECT_EQ(expected, line.substr(line.size() - expected.size())) << line;
    }
}

// The program is not copied into the product folder here, so the showing finds nothing to start
// and the log has to stay empty.
TEST_F(VirtualKeyboardPage, WithoutAutoweftThePageShowsAndNothingIsSaid)
{
    const std::wstring title = LanguageText(L"IDS_VIRTUAL_KEYBOARD");
    OpenAndDrive(3, [&](HWND frame) {
        Check(WaitFor([&] { return VisiblePage(frame) && ControlText(VisiblePage(frame), 1051) == title; }),
              "the page shows its title");
        // The showing's start of Autoweft is over once the frame has served
        // what was queued behind it.
        Check(NoMessageBoxUntil([&] { return windowtests::WaitUntilServed(frame); }), "no message");
        CloseFrame(frame);
    });
    EXPECT_TRUE(Starts().empty());
}

} // namespace
