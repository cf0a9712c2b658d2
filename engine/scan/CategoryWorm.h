// TCategoryWorm: what every category's item class answers from its row of the
// scanner's category table, so a category class adds only its removal:
//
//   class CFontWorm : public TCategoryWorm<CFontWorm, CATEGORY_FONT> {
//   public:
//       using TCategoryWorm::TCategoryWorm;
//       BYTE Quarantine() override;
//   };
#pragma once
#include "engine/scan/CategoryTable.h"
#include "engine/scan/Worm.h"

template <class Derived, int Id>
class TCategoryWorm : public CWorm {
    static_assert(Id >= 0 && Id < CATEGORY_COUNT, "a category of the scanner");

public:
    using CWorm::CWorm;

    CWorm* Clone() const override
    {
        return new Derived(m_strKey, m_strValue, m_strData, m_byChildFlag, m_byAdminFlag);
    }
    int GetTypeID() const override { return Id; }
    int GetKind() const override { return Row().kind; }
    const CString& GetName() const override { return *Row().name; }
    int GetValueType() override { return m_nValueType = Row().valueType; }

private:
    static const CategoryInfo& Row() { return *ScanCategories().Find(Id); }
};
