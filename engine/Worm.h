// CWorm: one entry a scan category found (a registry key or value, a file, a
// trace), the base of the item class of every category. What an item answers
// about its category comes from its class; the base holds the entry itself.
#pragma once
#include "foundation/Registry.h"

class CWorm {
public:
    // key: the full registry key with its root's name, or a file path; value:
    // the value name ("(Default)" for the unnamed one, empty for a whole key);
    // childFlag: shown below a reported key and removed with it; adminFlag:
    // the scanner's show-administrator-entries flag when the entry was found.
    CWorm(const CString& key, const CString& value, const CString& data, BYTE childFlag, BYTE adminFlag);
    virtual ~CWorm();
    CWorm(const CWorm&) = delete;
    CWorm& operator=(const CWorm&) = delete;

    // A new item of the same class with the same entry and flags and no
    // backup index file; the caller owns it.
    virtual CWorm* Clone() const = 0;
    // Removes the entry: 1 when it is gone afterwards, 0 on failure.
    virtual BYTE Quarantine() = 0;
    // The category id, severity (0 high, 1 medium, 2 low) and display name.
    virtual int GetTypeID() const = 0;
    virtual int GetKind() const = 0;
    virtual const CString& GetName() const = 0;
    // The category's registry value type (REG_SZ, REG_DWORD, REG_MULTI_SZ or
    // -1), kept in m_nValueType as well.
    virtual int GetValueType() = 0;

    const CString& GetKey() const { return m_strKey; }
    const CString& GetValue() const { return m_strValue; }
    const CString& GetData() const { return m_strData; }
    BYTE GetChildFlag() const { return m_byChildFlag; }
    BYTE GetAdminFlag() const { return m_byAdminFlag; }
    const CString& GetBackupDBFile() const { return m_strBackupDBFile; }
    void SetBackupDBFile(const CString& path) { m_strBackupDBFile = path; }

    // 1 when key, value and data equal the other item's, each without regard
    // to case; the flags do not count.
    BYTE IsEqual(const CWorm& other) const noexcept;

protected:
    CString m_strKey;
    CString m_strValue;
    CString m_strData;
    BYTE m_byChildFlag;
    BYTE m_byAdminFlag;
    CRegistry m_objRegistry;      // the item's own, 32-bit view, for removals
    CString m_strBackupDBFile;    // the clean run's backup index file
    int m_nValueType = -1;
};
