/*
 * Picks the texts for the end of a clean and keeps the clean's choices in the registry. The text
 * functions depend on their arguments alone, while the others open a ProductRegistry for each
 * call, so no state is held in between. WriteCleanChoice and ReadCleanChoice share one key and one
 * table of value names, which have to stay the same for both. Arrays are indexed by BoostModule
 * throughout.
 */
#include "app/mainwin/BoostRecords.h"
#include "foundation/registry/Registry.h"
#include "privacy/PrivacySettings.h"

namespace {

const LPCWSTR kCleanChoiceValues[kModuleCount] = {L"RC", L"PC", L"IO", L"RO"};

// The closing line of a clean that did all it was asked, by the one module
// cleaned; more than one module has a line of its own.
const LPCWSTR kOnlyModuleCleaned[kModuleCount] = {
    L"\n\n\n\n Scanned entires have been deleted.",
    L"\n\n\n\n Junk files have been deleted.",
    L"\n\n\n\n Internet connection optimized .",
    L"\n\n\n\n Memory is optimized.",
};

// The 64-bit view, where the product's key is.
struct ProductRegistry : CRegistry {
    // Without this a 32-bit process would be redirected to the 32-bit view of
    // HKEY_LOCAL_MACHINE\Software and miss the key.
    ProductRegistry() { Set64BitView(TRUE); }
};

} // namespace

LPCWSTR FailedStepDetails(BoostModule module)
{
    switch (module) {
    case kModuleIO:
        return L"Internet optimization failed.";
    case kModuleRO:
        return L"Memory Optimization failed.";
    default:
        return nullptr;
    }
}

// The registry module falls to the default and gets null whether it succeeded or not, so a caller
// must be ready for null in both cases.
LPCWSTR CleanDetails(BoostModule module, bool succeeded)
{
    switch (module) {
    case kModulePC:
        return succeeded ? L"Recover All Space" : L"Privacy cleaning failed.";
    case kModuleIO:
        return succeeded ? L"Optimized successfully." : nullptr;
    case kModuleRO:
        return succeeded ? L"Memory is Optimized" : nullptr;
    default:
        return nullptr;
    }
}

CString CleanSummaryMessage(const BoostCleanResult (&results)[kModuleCount])
{
    int selected = 0, only = -1;
    bool allSucceeded = true;
    for (int m = 0; m < kModuleCount; ++m) {
        if (!results[m].selected)
            continue;
        ++selected;
        // Holds the last selected module, which is the only one just when selected is 1.
        only = m;
        allSucceeded = allSucceeded && results[m].succeeded;
    }
    // Must come before the success check: with nothing selected allSucceeded is still true and
    // only is -1, which would index kOnlyModuleCleaned out of range.
    if (selected == 0)
        return L"\n\n\n\n Please select atleast one option for Clean.";
    if (allSucceeded)
        return selected > 1 ? CString(L"\n\n\n Scanned entries have been deleted.") : CString(kOnlyModuleCleaned[only]);
    // Each selected module that failed adds its line. With RC done and IO failed for want of a
    // chosen setting, the message is this heading and the internet line alone.
    CString message = L"\n\n Cleaning is not complete:";
    if (results[kModuleRC].selected && !results[kModuleRC].succeeded) {
        message.AppendFormat(L"\n %d registry entries could not be removed.", results[kModuleRC].failures);
        // The object is built just to turn the reason into text; its counts are left at 0.
        const CString why = RemovalCounts{0, 0, results[kModuleRC].blockedBy}.BlockText();
        if (!why.IsEmpty())
            message += L"\n " + why;
    }
    if (results[kModulePC].selected && !results[kModulePC].succeeded)
        message += L"\n Privacy traces could not be deleted.";
    if (results[kModuleIO].selected && !results[kModuleIO].succeeded)
        message += results[kModuleIO].nothingChosen
                       ? L"\n No internet setting was chosen in the Internet Optimizer, so none was changed."
                       : L"\n The internet settings were not optimized.";
    if (results[kModuleRO].selected && !results[kModuleRO].succeeded)
        message += L"\n The memory was not optimized.";
    return message;
}

bool WriteCleanChoice(const CString& productKey, const BYTE (&marks)[kModuleCount])
{
    ProductRegistry registry;
    const CString key = productKey + L"\\Home_Settings";
    bool written = true;
    // Set stands left of && so that it runs even after a failure: if PC cannot be written, IO and
    // RO still are, and the result stays false. Any nonzero mark is stored as 1, the one value
    // ReadCleanChoice accepts.
    for (int m = 0; m < kModuleCount; ++m)
        written = registry.Set(key, kCleanChoiceValues[m], DWORD(marks[m] ? 1 : 0)) != FALSE && written;
    return written;
}

void ReadCleanChoice(const CString& productKey, bool (&selected)[kModuleCount])
{
    ProductRegistry registry;
    const CString key = productKey + L"\\Home_Settings";
    for (int m = 0; m < kModuleCount; ++m) {
        // A value that is missing or cannot be read leaves its module unselected.
        DWORD value = 0;
        selected[m] = registry.Get(key, kCleanChoiceValues[m], value) && value == 1;
    }
}

bool SetPrivacyDeleteMode(bool deleteTraces)
{
    return ProductRegistry().Set(kPrivacySettingsKey, kCheckDelValue, DWORD(deleteTraces ? 1 : 0)) != FALSE;
}
