// CSystemScannerServiceWrapper: the scan engine as the service uses it. It
// reports nothing to anyone; what the engine hands to its notifications is
// kept only to test a request against it: the entries a fresh scan of a
// category finds now.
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

    // Scans the category again (its ignore lists read afresh) and tells
    // whether it still finds exactly this entry, its key in either form.
    bool FindsNow(int categoryId, const CString& key, const CString& otherKeyForm, const CString& value,
                  const CString& data);

private:
    std::vector<FoundEntry> m_found;
};
