// Fuzz program of the privacy guard's found-items store and its history file
// PrivacyGuard.DB (a tree file: "" -> day -> second -> records). Seeds: files
// the store's SaveTo wrote after one, two and three runs. Its own mutations
// are the tree file's (testsupport of the tree files). Rules: whatever the
// file holds, a run's save succeeds, a damaged file is set aside unchanged,
// and the file then loads and holds the run's records under its day and
// second.
#include "suite/modules/privacy/PrivacyFoundItems.h"
#include "suite/foundation/tests/fuzz/TreeFileMutations.h"
#include "testsupport/TestSupport.h"
#include "testsupport/fuzz/FuzzDriver.h"

using namespace suite;
using namespace suite::privacy;

namespace {

using fuzz::Input;

// A time of the first day of June 2026 in this prefix's zone, plus seconds.
time_t LocalTime(uint32_t second)
{
    tm local{};
    local.tm_year = 126;
    local.tm_mon = 5;
    local.tm_mday = 1;
    local.tm_sec = static_cast<int>(second);
    local.tm_isdst = -1;
    return mktime(&local);
}

bool SaveRun(const std::wstring& path, uint32_t second)
{
    CPrivacyFoundItems store;
    store.SetOption(L"Shred Recycle Bin Option");
    store.Add(L"Shredded Folder: C:\\$Recycle.Bin\\S-1\\$R" + std::to_wstring(second));
    store.Add(L"Shredded File: C:\\x.tmp");
    return store.SaveTo(path, LocalTime(second));
}

// Whether the history holds this run's two records under its second.
bool HoldsRun(const std::wstring& path, uint32_t second)
{
    CSUUU2Info history;
    if (!history.Load(path.c_str(), true))
        return false;
    size_t found = 0;
    ForEachInOrder(history.Root(), [&](TreeNode* text) {
        ForEachInOrder(static_cast<TreeNode*>(text->data), [&](TreeNode* day) {
            ForEachInOrder(static_cast<TreeNode*>(day->data), [&](TreeNode* at) {
                if (at->key != CPrivacyFoundItems::SecondOfDay(LocalTime(second)))
                    return;
                ForEachInOrder(static_cast<TreeNode*>(at->data), [&](TreeNode* item) {
                    const auto* record = static_cast<const FoundItemRecord*>(item->data);
                    found += record && record->texts[1] && std::wstring(record->texts[1]) == L"Shred Recycle Bin Option";
                });
            });
        });
    });
    return found >= 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    testsupport::ScratchFolder folder;
    const std::wstring path(static_cast<LPCWSTR>(folder / L"PrivacyGuard.DB"));
    const std::wstring aside = path + L".bkp.wr";
    std::vector<Input> seeds;
    for (uint32_t runs = 1; runs <= 3; ++runs) {
        DeleteFileW(path.c_str());
        for (uint32_t run = 0; run < runs; ++run)
            SaveRun(path, 3600 * run + 5);
        seeds.push_back(testsupport::ReadFileBytes(path.c_str()));
    }
    const uint32_t second = 50000;
    fuzz::Target target{"privacy-store", seeds,
                        [&](Input& input, fuzz::Random& random) {
                            treefuzz::MutateTreeFile(input, random, CString(path.c_str()));
                        },
                        [&](const Input& input) {
                            DeleteFileW(aside.c_str());
                            testsupport::WriteFileBytes(path.c_str(), input);
                            if (!SaveRun(path, second))
                                fuzz::Fail("a run was not saved");
                            const bool setAside = GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES;
                            if (setAside && testsupport::ReadFileBytes(aside.c_str()) != input)
                                fuzz::Fail("the file set aside is not the file that was there");
                            if (!HoldsRun(path, second))
                                fuzz::Fail("the history does not hold the run just saved");
                            return setAside ? fuzz::Outcome::Refused : fuzz::Outcome::Read;
                        }};
    return fuzz::Main(argc, argv, target);
}
