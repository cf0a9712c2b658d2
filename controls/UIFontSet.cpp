/*
 * Creates and deletes the fonts through one list, ForEachMember, so a font added there is both
 * made and freed. SharedUIFonts then chooses which set the windows use.
 */
#include "controls/UIFontSet.h"
#include "classlib/WinApp.h"

template <class Visit>
void CUIFontSet::ForEachMember(Visit&& visit)
{
    visit(m_pSize18Font, &CKelFont::CreateSize18Font);
    visit(m_pSize17Font, &CKelFont::CreateSize17Font);
    visit(m_pSize16Font, &CKelFont::CreateSize16Font);
    visit(m_pSize16BoldFont, &CKelFont::CreateSize16BoldFont);
    visit(m_pSize15Font, &CKelFont::CreateSize15Font);
    visit(m_pSize15BoldFont, &CKelFont::CreateSize15BoldFont);
    visit(m_pSize13Font, &CKelFont::CreateSize13Font);
    visit(m_pSize12BoldFont, &CKelFont::CreateSize12BoldFont);
    visit(m_pSize11Font, &CKelFont::CreateSize11Font);
    visit(m_pSize08Font, &CKelFont::CreateSize08Font);
}

CUIFontSet::~CUIFontSet()
{
    ForEachMember([](CKelFont*& member, CKelFont* (*)()) {
        delete member;
        member = nullptr;
    });
}

void CUIFontSet::CreateUIFonts()
{
    CKelFont::Initialize(0);
    ForEachMember([](CKelFont*& member, CKelFont* (*factory)()) {
        delete member;
        // Cleared before the factory runs, so a factory that throws leaves no deleted font behind
        // for the destructor.
        member = nullptr;
        member = factory();
    });
}

const CUIFontSet& SharedUIFonts()
{
    // A null application object also fails this cast and leads to the process's own set, which is
    // never deleted.
    if (auto* app = dynamic_cast<CUIFontSet*>(AfxGetApp()))
        return *app;
    static CUIFontSet* own = [] {
        auto* set = new CUIFontSet;
        set->CreateUIFonts();
        return set;
    }();
    return *own;
}
