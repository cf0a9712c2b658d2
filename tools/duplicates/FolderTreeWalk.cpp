#include "tools/duplicates/FolderTreeWalk.h"
#include "foundation/handles/FindHandle.h"
#include "classlib/Thread.h"
#include "foundation/handles/KernelHandle.h"
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// Starts work on a new thread at the calling thread's priority (the page runs
// the search at the lowest); false when no thread could be started.
bool StartWorkerThread(std::vector<KernelHandle>& threads, std::function<void()> work)
{
    auto* job = new std::function<void()>(std::move(work));
    HANDLE thread = AfxBeginOwnedThread(
        [](LPVOID param) -> UINT {
            std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(param));
            (*job)();
            return 0;
        },
        job, GetThreadPriority(GetCurrentThread()));
    if (!thread) {
        delete job;   // it never ran
        return false;
    }
    threads.emplace_back(thread);
    return true;
}

bool IsDotEntry(const WIN32_FIND_DATAW& entry)
{
    return !wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..");
}

// The walk's state, shared by its threads under one lock.
class TreeWalk {
public:
    TreeWalk(const CString& root, const std::function<bool(const CString&)>& enter, const std::atomic<bool>& stop)
        : m_enter(enter), m_stop(stop)
    {
        m_folders.push_back({root, {}, {}});
        m_waiting.push_back(0);
    }

    // Lists folders until none is left.
    void Work(const std::function<void()>& afterEachFolder)
    {
        for (size_t id; TakeFolder(id);) {
            ListAndEnter(id);
            afterEachFolder();
        }
    }

    size_t Entered() const { return m_entered; }

    // Depth first, each folder's sub-folders in listing order.
    std::vector<WALKED_FOLDER> InWalkOrder()
    {
        std::vector<WALKED_FOLDER> walked;
        walked.reserve(m_folders.size());
        std::vector<size_t> toVisit{0};
        while (!toVisit.empty()) {
            Folder& folder = m_folders[toVisit.back()];
            toVisit.pop_back();
            walked.push_back({std::move(folder.pattern), std::move(folder.files)});
            toVisit.insert(toVisit.end(), folder.subfolders.rbegin(), folder.subfolders.rend());
        }
        return walked;
    }

private:
    struct Folder {
        CString pattern;
        std::vector<size_t> subfolders; // in listing order
        std::vector<LISTED_ENTRY> files;
    };

    bool TakeFolder(size_t& id)
    {
        for (unsigned tries = 0;; ++tries) {
            {
                std::lock_guard<std::mutex> hold(m_lock);
                if (!m_waiting.empty()) {
                    id = m_waiting.back(); // the newest first: the waiting list stays short
                    m_waiting.pop_back();
                    return true;
                }
                if (!m_unfinished)
                    return false;
            }
            // Another thread's listing brings more folders. The wait is a
            // yield, then a short sleep: under Wine a wait on a kernel object
            // is a round trip to the server, the cost this walk saves.
            Sleep(tries < kYields ? 0 : 1);
        }
    }

    void ListAndEnter(size_t id)
    {
        CString pattern;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            pattern = m_folders[id].pattern;
        }
        std::vector<LISTED_ENTRY> files;
        std::vector<CString> subfolders;
        // After a stop, folders not yet listed stay empty; so does one whose
        // listing ran out of memory.
        try {
            if (!m_stop)
                List(pattern, files, subfolders);
        } catch (...) {
            files.clear();
            subfolders.clear();
        }
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto& subfolder : subfolders) {
            m_folders[id].subfolders.push_back(m_folders.size());
            m_waiting.push_back(m_folders.size());
            m_folders.push_back({std::move(subfolder), {}, {}});
        }
        m_folders[id].files = std::move(files);
        m_unfinished += subfolders.size();
        m_entered += subfolders.size();
        --m_unfinished;
    }

    void List(const CString& pattern, std::vector<LISTED_ENTRY>& files, std::vector<CString>& subfolders)
    {
        const CString folder = FolderOfPattern(pattern);
        for (auto& entry : ListFolder(pattern)) {
            if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                const CString subfolder = folder + L"\\" + entry.name + kAllFilesPattern;
                if (!(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && m_enter(subfolder))
                    subfolders.push_back(subfolder);
                continue;
            }
            files.push_back(std::move(entry));
            if (m_stop)
                break;
        }
    }

    const std::function<bool(const CString&)>& m_enter;
    const std::atomic<bool>& m_stop;
    static constexpr unsigned kYields = 200;
    std::mutex m_lock;
    std::deque<Folder> m_folders; // by id; a deque keeps them in place as it grows
    std::vector<size_t> m_waiting;
    size_t m_unfinished = 1; // entered, not yet listed
    std::atomic<size_t> m_entered{1};
};

} // namespace

std::vector<LISTED_ENTRY> ListFolder(const CString& pattern)
{
    std::vector<LISTED_ENTRY> entries;
    WIN32_FIND_DATAW entry{};
    FindHandle find(FindFirstFileW(pattern, &entry));
    if (!find)
        return entries;
    do {
        if (!IsDotEntry(entry))
            entries.push_back({entry.cFileName, entry.dwFileAttributes,
                               (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow});
    } while (FindNextFileW(find.Get(), &entry));
    return entries;
}

std::vector<WALKED_FOLDER> WalkFolderTree(const CString& root, const std::function<bool(const CString&)>& enter,
                                          const std::function<void()>& entered, const std::atomic<bool>& stop)
{
    TreeWalk walk(root, enter, stop);
    // What entered() throws ends the counting, and comes out once the threads have ended.
    size_t counted = 0;
    std::exception_ptr thrown;
    auto countEntered = [&] {
        try {
            for (const size_t now = walk.Entered(); !thrown && counted < now; ++counted)
                entered();
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    countEntered();
    // The calling thread lists too; threads that cannot be started leave it their share.
    std::vector<KernelHandle> helpers;
    while (helpers.size() + 1 < kWalkThreads && StartWorkerThread(helpers, [&] { walk.Work([] {}); })) {
    }
    walk.Work(countEntered);
    for (const KernelHandle& helper : helpers)
        ::WaitForSingleObject(helper.Get(), INFINITE);
    countEntered();
    if (thrown)
        std::rethrow_exception(thrown);
    return walk.InWalkOrder();
}
