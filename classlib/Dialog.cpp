#include "classlib/Dialog.h"
#include "classlib/HandleMap.h"
#include "classlib/ModalKeyFilter.h"
#include "classlib/WinApp.h"
#include <cwchar>
#include <utility>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog procedure under the window procedure: the dialog manager's
// defaults do the rest.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

LPCDLGTEMPLATEW FindTemplate(LPCWSTR name)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, name, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
}

// A visible dialog of the window's thread that the window owns.
HWND OwnedDialog(HWND owner)
{
    std::pair<HWND, HWND> search(owner, nullptr);
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM param) -> BOOL {
            auto* search = reinterpret_cast<std::pair<HWND, HWND>*>(param);
            wchar_t name[16] = {};
            ::GetClassNameW(window, name, 16);
            if (::GetWindow(window, GW_OWNER) != search->first || !::IsWindowVisible(window) ||
                wcscmp(name, L"#32770") != 0)
                return TRUE;
            search->second = window;
            return FALSE;
        },
        (LPARAM)&search);
    return search.second;
}

// The window a modal dialog stands over and disables while it runs: the
// top-level window of the owner it was given, or, while that window is
// disabled by a modal dialog of its own, that dialog (at every depth). A
// dialog opened on a message the main window takes while another dialog is
// modal thus stands over that dialog, which takes input again when it closes,
// while the main window stays disabled under it.
HWND ModalOwner(HWND owner)
{
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    for (int depth = 0; top && !::IsWindowEnabled(top) && depth < 16; ++depth) {
        HWND shown = OwnedDialog(top);
        if (!shown)
            break;
        top = shown;
    }
    return top;
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

HWND CDialog::OwnerWindow() const
{
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    if (main && main != this && main->m_hWnd &&
        ::GetWindowThreadProcessId(main->m_hWnd, nullptr) == ::GetCurrentThreadId())
        return main->m_hWnd;
    return nullptr;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATEW dialogTemplate = FindTemplate(m_lpszTemplateName);
    if (!dialogTemplate || m_hWnd)
        return -1;
    m_bModal = true;
    CModalKeyFilter keyFilter;
    AfxHookWindowCreate(this);
    INT_PTR result = ::DialogBoxIndirectParamW(AfxGetResourceHandle(), dialogTemplate, ModalOwner(OwnerWindow()),
                                                      AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_bModal = false;
    AfxDeleteTempMaps();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCEW(templateId), parent); }

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    LPCDLGTEMPLATEW dialogTemplate = FindTemplate(templateName);
    return dialogTemplate && CreateIndirect(dialogTemplate, parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent)
{
    if (m_hWnd)
        return FALSE;
    if (parent)
        m_pParentWnd = parent;
    m_bModal = false;
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), dialogTemplate, OwnerWindow(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hwnd != nullptr;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (m_bModal || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
