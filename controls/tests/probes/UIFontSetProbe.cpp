// Builds the UI font set as the main program does at start-up and prints the
// Windows version tag and DPI the factory read, then each member's face,
// height and weight ("m_pSize18Font=Arial,-16,400"), one "NAME=value" line
// each, so tests can run it under a chosen Windows version.
#include "controls/UIFontSet.h"
#include "foundation/tests/probes/ProbeOutput.h"

using namespace probe;

namespace {

void PrintFont(const char* name, const CKelFont* font)
{
    LOGFONTW logFont{};
    if (!font || !font->GetLogFont(&logFont)) {
        PrintLine(name, CString(L"none"));
        return;
    }
    CString text;
    text.Format(L"%s,%d,%d", logFont.lfFaceName, (int)logFont.lfHeight, (int)logFont.lfWeight);
    PrintLine(name, text);
}

} // namespace

int wmain()
{
    CUIFontSet set;
    set.CreateUIFonts();
    PrintLine("TAG", CKelFont::GetOSVersionTag());
    PrintLine("DPI", Number(CKelFont::GetDpi()));
    PrintFont("m_pSize18Font", set.m_pSize18Font);
    PrintFont("m_pSize17Font", set.m_pSize17Font);
    PrintFont("m_pSize16Font", set.m_pSize16Font);
    PrintFont("m_pSize16BoldFont", set.m_pSize16BoldFont);
    PrintFont("m_pSize15Font", set.m_pSize15Font);
    PrintFont("m_pSize15BoldFont", set.m_pSize15BoldFont);
    PrintFont("m_pSize13Font", set.m_pSize13Font);
    PrintFont("m_pSize12BoldFont", set.m_pSize12BoldFont);
    PrintFont("m_pSize11Font", set.m_pSize11Font);
    PrintFont("m_pSize08Font", set.m_pSize08Font);
    return 0;
}
