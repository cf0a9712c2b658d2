// CSystemScannerServiceWrapper: the scan engine as the service uses it. It
// reports nothing to anyone; what the engine hands to its notifications is
// kept only to test requests against it: the entries a scan of a category
// finds (CScanFindings, ScanFindings.h, keeps them for a clean's requests).
#pragma once
#include "engine/scan/SystemScanner.h"
#include <vector>

struct FoundEntry {
    CString key;
    CString value;
    CString data;
};

class CSystemScannerServiceWrapper : public CSystemScanner {
public:
    CSystemScannerServiceWrapper() = default;
    ~CSystemScannerServiceWrapper() override = default;

    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE, int, int, const CString&,
                      BYTE, int) override
    {
        m_found.push_back({key, value, data});
    }
    void OnIgnoreEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                       int) override
    {
    }
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int) override {}

    // Scans the category (its ignore lists read afresh) into found: false,
    // found empty, when the scan did not run or could not read the
    // category's ignore list.
    bool ScanCategory(int categoryId, std::vector<FoundEntry>& found);

private:
    std::vector<FoundEntry> m_found;
};
