// CDialog: a dialog box from a DIALOG/DIALOGEX template of the resource
// handle's module (window class "#32770"), modal (DoModal) or modeless
// (Create). The dialog's window is attached to the object before its first
// message, so its message map sees WM_INITDIALOG (OnInitDialog) and every
// control notification. IDOK and IDCANCEL run OnOK (which saves the data
// first, UpdateData(TRUE)) and OnCancel; both end the dialog.
#pragma once
#include "classlib/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

    // Runs the dialog on the calling thread (any thread) until EndDialog: its
    // result, or -1 when the template is missing or the dialog could not be
    // made. Without a parent the owner is the main window, when that belongs to
    // the calling thread. The dialog stands over the owner's top-level window,
    // or over the modal dialog that window shows now, and disables it while it
    // runs. Its messages go through the PreTranslateMessage of
    // its windows first (CModalKeyFilter), as a modeless dialog's do.
    virtual INT_PTR DoModal();
    // A modeless dialog; FALSE when it could not be made.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent = nullptr);

    // Ends a modal dialog with result (DoModal returns it); hides a modeless one.
    void EndDialog(int result);
    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* control) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control->m_hWnd, 1); }
    void SetDefID(UINT id) { ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0); }
    BOOL MapDialogRect(LPRECT rect) const { return ::MapDialogRect(m_hWnd, rect); }

    // Makes the controls of another DIALOGEX template in this open dialog, as
    // the dialog manager makes a template's controls: the same classes,
    // styles, texts (a picture's resource id too), ids and places in this
    // dialog's units, with its font, each below the controls already there
    // (after them in the tab order). A window makes the controls of a part it
    // shows later when that part is first shown. FALSE when the template is
    // missing or not a DIALOGEX, or a control could not be made (those made
    // stay).
    BOOL CreateTemplateControls(UINT templateId);

    // The dialog's keys (Tab, arrows, Enter, Escape) for a modeless dialog.
    BOOL PreTranslateMessage(MSG* msg) override;

    // TRUE: the dialog manager puts the focus on the first control. The base
    // loads the controls from the members (UpdateData(FALSE)).
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LPCWSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    HWND OwnerWindow() const;
    bool m_bModal = false;
};
