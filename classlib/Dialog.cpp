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

// A text of a template: a string, a resource id (ordinal), or nothing.
struct TemplateText {
    LPCWSTR text = nullptr;
    WORD ordinal = 0;
    bool isOrdinal = false;
};

// Reads a DIALOGEX template word by word.
class TemplateReader {
public:
    explicit TemplateReader(const WORD* start) : m_start(start), m_at(start) {}
    WORD Word() { return *m_at++; }
    DWORD Dword()
    {
        const DWORD low = Word();
        return low | (DWORD(Word()) << 16);
    }
    void Skip(size_t words) { m_at += words; }
    void SkipBytes(size_t bytes) { m_at += (bytes + 1) / 2; }
    const void* Here() const { return m_at; }
    void AlignToDword()
    {
        if ((m_at - m_start) % 2)
            ++m_at;
    }
    TemplateText Text()
    {
        TemplateText text;
        if (*m_at == 0) {
            ++m_at;
        } else if (*m_at == 0xFFFF) {
            text.isOrdinal = true;
            text.ordinal = m_at[1];
            m_at += 2;
        } else {
            text.text = reinterpret_cast<LPCWSTR>(m_at);
            m_at += wcslen(text.text) + 1;
        }
        return text;
    }
    void SkipText() { Text(); }

private:
    const WORD* m_start;
    const WORD* m_at;
};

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

BOOL CDialog::CreateTemplateControls(UINT templateId)
{
    const auto* words = reinterpret_cast<const WORD*>(FindTemplate(MAKEINTRESOURCEW(templateId)));
    if (!m_hWnd || !words || words[0] != 1 || words[1] != 0xFFFF)
        return FALSE;
    TemplateReader reader(words);
    reader.Skip(1 + 1 + 2); // version, signature, help id
    reader.Skip(2);         // extended style
    const DWORD style = reader.Dword();
    const WORD count = reader.Word();
    reader.Skip(4); // x, y, cx, cy
    reader.SkipText(); // menu
    reader.SkipText(); // class
    reader.SkipText(); // title
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        reader.Skip(3); // point size, weight, italic and character set
        reader.SkipText();
    }
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    const HINSTANCE module = AfxGetResourceHandle();
    for (WORD i = 0; i < count; ++i) {
        reader.AlignToDword();
        reader.Skip(2); // help id
        const DWORD exStyle = reader.Dword();
        const DWORD itemStyle = reader.Dword();
        RECT place{};
        place.left = static_cast<short>(reader.Word());
        place.top = static_cast<short>(reader.Word());
        place.right = static_cast<short>(reader.Word());  // the width
        place.bottom = static_cast<short>(reader.Word()); // the height
        const DWORD id = reader.Dword();
        const TemplateText className = reader.Text();
        const TemplateText title = reader.Text();
        const WORD extraBytes = reader.Word();
        const void* extra = extraBytes ? reader.Here() : nullptr;
        reader.SkipBytes(extraBytes);
        // Each of the four in this dialog's units, as the dialog manager maps them.
        ::MapDialogRect(m_hWnd, &place);
        static const wchar_t* const kClassOrdinals[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar",
                                                        L"ComboBox"};
        LPCWSTR classText = className.text;
        if (!classText) {
            if (className.ordinal < 0x80 || className.ordinal > 0x85)
                return FALSE;
            classText = kClassOrdinals[className.ordinal - 0x80];
        }
        // A resource id as text: 0xFFFF and the id (a picture static loads it).
        const wchar_t ordinalTitle[] = {0xFFFF, title.ordinal, 0};
        LPCWSTR titleText = title.text ? title.text : title.isOrdinal ? ordinalTitle : L"";
        // A framed control gets the sunken edge in place of the line, as
        // the dialog manager gives it (the 3-D look of every dialog since
        // Windows 95).
        DWORD controlStyle = itemStyle | WS_CHILD, controlExStyle = exStyle | WS_EX_NOPARENTNOTIFY;
        if (controlStyle & WS_BORDER) {
            controlStyle &= ~WS_BORDER;
            controlExStyle |= WS_EX_CLIENTEDGE;
        }
        HWND control = ::CreateWindowExW(controlExStyle, classText, titleText, controlStyle,
                                         place.left, place.top, place.right, place.bottom, m_hWnd,
                                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), module,
                                         const_cast<void*>(extra));
        if (!control)
            return FALSE;
        if (font)
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    return TRUE;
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
