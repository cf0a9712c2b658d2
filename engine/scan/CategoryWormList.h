// TCategoryWormList: what every category's list class shares: its items are
// of the category's item class, and its found counter is one value for the
// whole class. A category adds its walk:
//
//   class CFontWormList : public TCategoryWormList<CFontWormList, CFontWorm> {
//   public:
//       using TCategoryWormList::TCategoryWormList;
//       void Scan() override;
//   };
#pragma once
#include "engine/scan/WormList.h"

template <class Derived, class Item>
class TCategoryWormList : public CWormList {
public:
    using CWormList::CWormList;

    // A new item of the category; the caller owns it.
    static CWorm* MakeWorm(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2)
    {
        return new Item(key, value, data, flag1, flag2);
    }

    BYTE ReportNewWorm(const CString& key, const CString& value, const CString& data, BYTE flag1,
                       BYTE flag2) override
    {
        CWorm* item = MakeWorm(key, value, data, flag1, flag2);
        IncreaseWormCount();
        return __ReportInvalidEntry(item);
    }
    BYTE AddNewWormToIgnoreList(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                BYTE flag2) override
    {
        return __AddNewToIgnoreList(MakeWorm(key, value, data, flag1, flag2));
    }

    int DecreaseWormCount() override { return --s_nWormCount; }
    int GetWormCount() override { return s_nWormCount; }
    void ResetWormCount() override { s_nWormCount = 0; }
    int IncreaseWormCount() override { return ++s_nWormCount; }

private:
    static inline int s_nWormCount = 0;
};
