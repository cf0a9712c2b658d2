// CPrivacyCategoryTree: the two-level tree of privacy categories with check
// boxes (the privacy guard page's and the privacy schedule page's). Each item
// keeps its own option bit as its item data, so the mask of the ticked items
// never depends on the language texts: an empty or missing text ticks nothing
// else. The tree keeps its check boxes consistent by itself: a ticked top item
// has all its children ticked; unticking a child unticks its top item.
//
// The rules act on what a click or the space key changed, whatever the
// control's order of toggling and notifying: every change repaints the tree,
// and each repaint applies them.
//
// Put it over a tree view with TVS_CHECKBOXES (SubclassDlgItem or DDX_Control);
// its parent sees the tree's notifications as before.
#pragma once
#include "classlib/Afx.h"
#include <functional>
#include <map>
#include <string>

namespace suite::privacy {

class CPrivacyCategoryTree : public CTreeCtrl {
public:
    using TextOfKey = std::function<std::wstring(const wchar_t* key)>;

    // Builds the tree anew, every item unticked, each top item expanded; the
    // texts come from textOf (the language file's when none is given).
    void FillPrivacyTree(const TextOfKey& textOf = {});
    // The option mask of the ticked items (0 when none); any thread.
    DWORD GetPrivacySetting() const;
    // Ticks the items whose bits the mask holds and unticks the others.
    void SetPrivacySetting(DWORD mask);
    // Ticks or unticks every item (the select-all box).
    void SetCheckAll(bool ticked);

    // The item of a bit, or null.
    HTREEITEM ItemOfBit(DWORD bit) const;

protected:
    BOOL OnClick(NMHDR* header, LRESULT* result);
    BOOL OnKeyDown(NMHDR* header, LRESULT* result);
    BOOL OnCustomDraw(NMHDR* header, LRESULT* result);
    BOOL OnItemExpanded(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    template <class Visit>
    void ForEachItem(Visit visit) const;
    void SetChildren(HTREEITEM top, bool ticked);
    // Applies the rules to the ticks changed since the last call: an unticked
    // top item unticks its children, an unticked child its top item; then
    // every ticked top item ticks its children. Runs at every repaint.
    void KeepTicksConsistent();

    std::map<HTREEITEM, bool> m_lastTicks;
};

} // namespace suite::privacy
