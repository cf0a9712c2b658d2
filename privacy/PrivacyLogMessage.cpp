/*
 * Sorts a message by the first marker found in a fixed order of tests and strips that marker from
 * the record text. The result is plain data: nothing is logged, stored or summed here. A message
 * with "Finished" and no marker leaves the outcome at its defaults.
 */
#include "privacy/PrivacyLogMessage.h"
#include "privacy/PrivacyRecord.h"
#include <cwchar>

namespace {

// The megabytes of a text like "You can recover 12.50 MB": the word before the
// first " MB" (from the last blank before it on), 0 when it is no number.
double MegabytesBeforeMB(const CString& text)
{
    const int mb = text.Find(L" MB");
    const CString before = text.Left(mb);
    const int blank = before.ReverseFind(L' ');
    // The blank stays in front of the number, which %lf skips: "You can recover 12.50 MB" gives "
    // 12.50" and so 12.5.
    const CString number = blank < 0 ? before : before.Mid(blank);
    double value = 0;
    if (swscanf(number, L"%lf", &value) != 1)
        return 0;
    return value;
}

}

PrivacyLogOutcome ClassifyPrivacyLogMessage(CString message)
{
    PrivacyLogOutcome outcome;
    // Tested before "**", which every "***" also contains.
    if (message.Find(L"***") >= 0) {
        message.Replace(L"***", L"");
        outcome = {true, message, kPrivacyOption, L"#### " + message};
    } else if (message.Find(L"**") >= 0) {
        message.Replace(L"**", L"");
        outcome = {true, message, kPrivacySubOption, L"## " + message};
    } else if (message.Find(L"FILENAME") >= 0) {
        message.Replace(L"FILENAME ", L"");
        outcome = {true, message, kPrivacyFileName};
    } else if (message.Find(L"Finished") < 0) {
        message.Replace(L"detete", L"delete");
        message.Replace(L"Will", L"It will");
        message.Replace(L"Recyle", L"Recycle");
        // Leaving out the first letter matches both "Recover" and "recover".
        if (message.Find(L"ecover") >= 0) {
            outcome.logLine = message;
            if (message.Find(L" MB") >= 0)
                outcome.recoveredMB = MegabytesBeforeMB(message);
        }
        CString text = message;
        const int first = message.Find(L'$');
        // Only the parts before the first and after the last "$" are kept: "A$B$C" becomes "A :
        // C".
        if (first >= 0)
            text = message.Left(first) + L" : " + message.Mid(message.ReverseFind(L'$') + 1);
        outcome.addsRecord = !text.IsEmpty();
        outcome.recordText = text;
        outcome.recordType = kPrivacyDetail;
    }
    return outcome;
}
