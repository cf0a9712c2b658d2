// What the service link's tests stand on: the service's side played by a
// thread of the test through objects it opens by their names, the test's own
// view of the record and the objects' DACLs.
#pragma once
#include "classlib/Afx.h"
#include "foundation/servicelink/ServiceSharedBlock.h"
#include <cwchar>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace linktest {

// Copies text into a record's field, cut to fit with its NUL.
template <size_t N>
void Put(wchar_t (&field)[N], LPCWSTR text)
{
    wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

// The link's record as "Global\VTR_SM" holds it, through a mapping of the test.
class RecordView {
public:
    RecordView() = default;
    ~RecordView();
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;
    SERVICE_SHARED_BLOCK* operator->() const { return m_block; }
    SERVICE_SHARED_BLOCK& operator*() const { return *m_block; }
    // Maps the record; false when "Global\VTR_SM" does not exist.
    bool Open();
    bool IsOpen() const { return m_block != nullptr; }
    // Every byte but the launch command line set to fill.
    void Fill(BYTE fill) const;

private:
    HANDLE m_mapping = nullptr;
    SERVICE_SHARED_BLOCK* m_block = nullptr;
};

// One request as the service found it.
struct SeenRequest {
    ServiceRequestKind woken;       // whose request event was set
    SERVICE_SHARED_BLOCK record;    // before the answer was written
};

// The service's side: waits on the four request events, takes the mutex,
// keeps a copy of the record, lets answer write the result and the outputs
// (by default the result 0x40 + the number of requests seen before), copies
// the request's tag next to the result, releases the mutex and sets the
// result event. Opens the objects by name: the client has created them.
class Responder {
public:
    using Answer = std::function<void(SERVICE_SHARED_BLOCK& record, size_t index)>;
    explicit Responder(Answer answer = {});
    ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // Empty when every object opened; otherwise the names that did not.
    const std::string& OpenFailures() const { return m_failures; }
    std::vector<SeenRequest> Seen();

private:
    void Run();

    Answer m_answer;
    std::string m_failures;
    HANDLE m_quit = nullptr;
    HANDLE m_mutex = nullptr;
    HANDLE m_result = nullptr;
    HANDLE m_requests[4] = {};
    RecordView m_record;
    std::mutex m_lock;
    std::vector<SeenRequest> m_seen;
    std::thread m_thread;
};

// The request event of kind opened by name, for tests that look at it directly.
HANDLE OpenRequestEvent(ServiceRequestKind kind);

// The entries of an object's DACL, one "SID type mask flags" text each.
std::vector<std::string> DaclEntries(HANDLE object);

// The first bytes in which two records differ, as text; empty when equal.
std::string Differences(const SERVICE_SHARED_BLOCK& seen, const SERVICE_SHARED_BLOCK& expected);

} // namespace linktest
