// CMapWordToOb: a map from WORD keys to CObject pointers. The map does not
// own the objects: whoever empties it deletes them. It walks like every CMap
// (buckets of HashKey(key) = key >> 4 modulo 17, the newest key first inside
// a bucket), and Serialize writes it in that order: WriteCount(count), then
// per entry the 16-bit key and the object (WriteObject).
#pragma once
#include "classlib/Archive.h"
#include "classlib/Collections.h"

class CMapWordToOb : public CObject {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : m_map(nBlockSize) {}

    INT_PTR GetCount() const { return m_map.GetCount(); }
    INT_PTR GetSize() const { return m_map.GetSize(); }
    BOOL IsEmpty() const { return m_map.IsEmpty(); }
    UINT GetHashTableSize() const { return m_map.GetHashTableSize(); }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) { m_map.InitHashTable(hashSize, bAllocNow); }

    BOOL Lookup(WORD key, CObject*& rValue) const { return m_map.Lookup(key, rValue); }
    CObject*& operator[](WORD key) { return m_map[key]; }
    void SetAt(WORD key, CObject* newValue) { m_map.SetAt(key, newValue); }
    BOOL RemoveKey(WORD key) { return m_map.RemoveKey(key); }
    void RemoveAll() { m_map.RemoveAll(); }

    POSITION GetStartPosition() const { return m_map.GetStartPosition(); }
    void GetNextAssoc(POSITION& rNextPosition, WORD& rKey, CObject*& rValue) const
    {
        m_map.GetNextAssoc(rNextPosition, rKey, rValue);
    }

    void Serialize(CArchive& ar) override;

private:
    CMap<WORD, WORD, CObject*, CObject*> m_map;
};
