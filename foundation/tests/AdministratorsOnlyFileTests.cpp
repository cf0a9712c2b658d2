// Whether a file is one no standard user could have written, judged from its
// owner and access list.
#include "foundation/files/AdministratorsOnlyFile.h"
#include <gtest/gtest.h>
#include <sddl.h>

// Each row gives an owner and access list in SDDL and whether the check should accept it. In SDDL
// "WD" means two things: as a right it is changing the access list, as the last field it is
// everyone. The row with "IO" is accepted because an inherit-only entry grants nothing on the file
// itself, and a descriptor without an access list is refused because Windows then grants everybody
// full access.
TEST(AdministratorsOnlyFile, OnlyAnAdministratorsOwnerAndAccessListCount)
{
    struct Case {
        const char* what;
        LPCWSTR sddl;
        bool closed;
    } cases[] = {
        {"the program folder's form", L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)", true},
        {"owned by SYSTEM, read and run by everyone", L"O:SYD:(A;;FA;;;SY)(A;;0x1200a9;;;WD)", true},
        {"owned by the installer service",
         L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:(A;;FA;;;BA)", true},
        {"a right passed on to new files only", L"O:BAD:(A;;FA;;;BA)(A;OICIIO;FA;;;BU)", true},
        {"a denial", L"O:BAD:(D;;FA;;;BU)(A;;FA;;;BA)", true},
        {"owned by a user, who may rewrite the list", L"O:S-1-5-21-1-2-3-1000D:(A;;FA;;;BA)", false},
        {"the Users may write", L"O:BAD:(A;;FA;;;BA)(A;;0x2;;;BU)", false},
        {"the Users may append", L"O:BAD:(A;;FA;;;BA)(A;;0x4;;;BU)", false},
        {"everyone may change the access list", L"O:BAD:(A;;WD;;;WD)", false},
        {"authenticated users may delete it", L"O:BAD:(A;;SD;;;AU)", false},
        {"a user may do anything", L"O:BAD:(A;;GA;;;S-1-5-21-1-2-3-1000)", false},
        {"no access list: anyone may", L"O:BA", false},
    };
    for (const Case& c : cases) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // A text that does not parse ends the test here, before a null descriptor could reach the
        // check.
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &descriptor, nullptr))
            << c.what;
        EXPECT_EQ(c.closed, IsDescriptorWritableOnlyByAdministrators(descriptor)) << c.what;
        // The conversion allocates the descriptor with LocalAlloc, so the caller frees it, once
        // per row.
        LocalFree(descriptor);
    }
}
