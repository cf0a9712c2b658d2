/*
 * Writes a map to an archive or reads one back, using the same entry order both ways.
 */
#include "classlib/MapWordToOb.h"

IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

void CMapWordToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        WORD key = 0;
        CObject* value = nullptr;
        for (POSITION pos = GetStartPosition(); pos;) {
            GetNextAssoc(pos, key, value);
            ar << key << value;
        }
        return;
    }
    // Entries already in the map stay, unless a loaded key replaces their object pointer.
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
        WORD key = 0;
        CObject* value = nullptr;
        ar >> key >> value;
        SetAt(key, value);
    }
}
