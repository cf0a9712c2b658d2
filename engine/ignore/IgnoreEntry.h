// CIgnoreEntry: one entry of a category's ignore file, stored by the archive
// under the class name "CIgnoreEntry", schema 1. Its fields in file order:
// key, value, data (strings), child flag (byte), kind (32-bit), display name
// (string), administrator flag (byte). The class is implemented with the
// ignore file store (IgnoreListManager.cpp).
#pragma once
#include "classlib/Object.h"
#include "classlib/String.h"

class CWorm;

class CIgnoreEntry : public CObject {
    DECLARE_SERIAL(CIgnoreEntry)
public:
    CIgnoreEntry() = default;
    CIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE childFlag, int kind,
                 const CString& name, BYTE adminFlag);
    // The entry of an item: its texts and flags, its category's kind and name.
    explicit CIgnoreEntry(const CWorm& item);

    void Serialize(CArchive& ar) override;

    const CString& GetKey() const { return m_strKey; }
    const CString& GetValue() const { return m_strValue; }
    const CString& GetData() const { return m_strData; }
    BYTE GetChildFlag() const { return m_byChildFlag; }
    int GetKind() const { return m_nKind; }
    const CString& GetName() const { return m_strName; }
    BYTE GetAdminFlag() const { return m_byAdminFlag; }

private:
    CString m_strKey;
    CString m_strValue;
    CString m_strData;
    BYTE m_byChildFlag = 0;
    int m_nKind = 0;
    CString m_strName;
    BYTE m_byAdminFlag = 0;
};
