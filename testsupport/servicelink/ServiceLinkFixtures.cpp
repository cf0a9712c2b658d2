// The service link's test fixtures.
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include <aclapi.h>
#include <cstring>
#include <sddl.h>

namespace linktest {

namespace {

// Runs parallel to kRequestKinds: the same index names the event and its kind, so both must change
// together.
const LPCWSTR kRequestEventNames[] = {L"Global\\VTR_QUARANTINE_EVENT", L"Global\\VTR_RECOVER_EVENT",
                                      L"Global\\VTR_OPTIONS_EVENT", L"Global\\VTR_DEFRAGGER_EVENT"};
const ServiceRequestKind kRequestKinds[] = {kServiceRequestQuarantine, kServiceRequestRecover, kServiceRequestOptions,
                                            kServiceRequestDefragment};

CString SidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return CString(L"?");
    CString result(text);
    LocalFree(text);
    return result;
}

} // namespace

// Opens a mapping that must already exist. If the view fails after the mapping opened, the
// destructor still closes the mapping.
bool RecordView::Open()
{
    m_mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"Global\\VTR_SM");
    if (m_mapping)
        m_block = static_cast<SERVICE_SHARED_BLOCK*>(MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(SERVICE_SHARED_BLOCK)));
    return IsOpen();
}

RecordView::~RecordView()
{
    if (m_block)
        UnmapViewOfFile(m_block);
    if (m_mapping)
        CloseHandle(m_mapping);
}

void RecordView::Fill(BYTE fill) const
{
    // Starts at szText1 and runs to the end of the block, leaving the fields before it alone. The
    // block must be mapped.
    std::memset(m_block->szText1, fill, sizeof(*m_block) - offsetof(SERVICE_SHARED_BLOCK, szText1));
}

// The caller closes the handle. Null means a kind outside the table or an event that could not be
// opened.
HANDLE OpenRequestEvent(ServiceRequestKind kind)
{
    for (size_t index = 0; index < 4; ++index)
        if (kRequestKinds[index] == kind)
            return OpenEventW(EVENT_ALL_ACCESS, FALSE, kRequestEventNames[index]);
    return nullptr;
}

// Opens the link's objects without creating them, so they must exist first. Each one that is
// missing is named in m_failures, and the thread starts only when that stays empty. It starts last
// because Run uses all the handles and the record.
Responder::Responder(Answer answer) : m_answer(std::move(answer))
{
    m_quit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, L"Global\\VTR_MUTEX");
    m_result = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Global\\VTR_RESULT_EVENT");
    for (size_t index = 0; index < 4; ++index) {
        m_requests[index] = OpenEventW(EVENT_ALL_ACCESS, FALSE, kRequestEventNames[index]);
        if (!m_requests[index])
            m_failures += ToUtf8(kRequestEventNames[index]) + " ";
    }
    if (!m_mutex)
        m_failures += "Global\\VTR_MUTEX ";
    if (!m_result)
        m_failures += "Global\\VTR_RESULT_EVENT ";
    if (!m_record.Open())
        m_failures += "Global\\VTR_SM ";
    if (m_failures.empty())
        m_thread = std::thread([this] { Run(); });
}

Responder::~Responder()
{
    // The order matters: the event wakes Run, the join waits for it to leave, and only then are
    // the handles it waits on closed.
    SetEvent(m_quit);
    if (m_thread.joinable())
        m_thread.join();
    for (HANDLE handle : {m_quit, m_mutex, m_result, m_requests[0], m_requests[1], m_requests[2], m_requests[3]})
        if (handle)
            CloseHandle(handle);
}

std::vector<SeenRequest> Responder::Seen()
{
    // Returns a copy under the lock, because Run may append meanwhile.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_seen;
}

// Answers requests one at a time: it records the request, fills in the answer while holding the
// shared mutex, then signals the result.
void Responder::Run()
{
    // m_quit comes first because the lowest signalled index is reported, so stopping wins over
    // pending requests.
    HANDLE waits[] = {m_quit, m_requests[0], m_requests[1], m_requests[2], m_requests[3]};
    for (;;) {
        DWORD woken = WaitForMultipleObjects(5, waits, FALSE, INFINITE);
        // Index 0 is the quit event, and a failed wait also falls outside 1 to 4; both end the
        // thread.
        if (woken < WAIT_OBJECT_0 + 1 || woken > WAIT_OBJECT_0 + 4)
            return;
        WaitForSingleObject(m_mutex, INFINITE);
        size_t index = 0;
        {
            // The record is copied before the answer changes it. The scope frees m_lock before
            // m_answer runs, so the callback may call Seen.
            std::lock_guard<std::mutex> hold(m_lock);
            index = m_seen.size();
            m_seen.push_back({kRequestKinds[woken - WAIT_OBJECT_0 - 1], *m_record});
        }
        // A default result that differs per request: 0x40 for the first, 0x41 for the second.
        // m_answer can overwrite it.
        m_record->byResult = static_cast<BYTE>(0x40 + index);
        if (m_answer)
            m_answer(*m_record, index);
        // Set after m_answer, so a tag the callback wrote there is replaced by the request's own.
        m_record->wAnswerTag = m_record->wRequestTag;
        ReleaseMutex(m_mutex);
        // Signalled after the mutex is released, so whoever wakes can take it at once.
        SetEvent(m_result);
    }
}

std::vector<std::string> DaclEntries(HANDLE object)
{
    std::vector<std::string> entries;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD status = GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                   nullptr, &descriptor);
    if (status != ERROR_SUCCESS) {
        entries.push_back("GetSecurityInfo error " + std::to_string(status));
        return entries;
    }
    ACL_SIZE_INFORMATION sizes{};
    if (dacl && GetAclInformation(dacl, &sizes, sizeof(sizes), AclSizeInformation)) {
        for (DWORD index = 0; index < sizes.AceCount; ++index) {
            // Simple allow and deny entries share this layout, so both can be read through the one
            // type; AceType in the line tells them apart.
            ACCESS_ALLOWED_ACE* ace = nullptr;
            if (!GetAce(dacl, index, reinterpret_cast<void**>(&ace)))
                continue;
            char line[160];
            snprintf(line, sizeof(line), "%s type %u mask 0x%lX flags %u", ToUtf8(SidText(&ace->SidStart)).c_str(),
                     ace->Header.AceType, ace->Mask, ace->Header.AceFlags);
            entries.push_back(line);
        }
    } else {
        entries.push_back("no DACL");
    }
    // dacl points into this descriptor, so it is freed only after the entries have been read.
    LocalFree(descriptor);
    return entries;
}

// Compares byte by byte and lists the first eight differences; equal blocks give empty text. A
// 0x41 at offset 16 where 0x40 was expected reads "0x0010: 0x41, expected 0x40".
std::string Differences(const SERVICE_SHARED_BLOCK& seen, const SERVICE_SHARED_BLOCK& expected)
{
    const BYTE* a = reinterpret_cast<const BYTE*>(&seen);
    const BYTE* b = reinterpret_cast<const BYTE*>(&expected);
    std::string text;
    int reported = 0;
    for (size_t offset = 0; offset < sizeof(seen) && reported < 8; ++offset) {
        if (a[offset] == b[offset])
            continue;
        char line[64];
        snprintf(line, sizeof(line), "0x%04zX: 0x%02X, expected 0x%02X\n", offset, a[offset], b[offset]);
        text += line;
        ++reported;
    }
    return text;
}

} // namespace linktest
