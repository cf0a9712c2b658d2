// The floor of the duplicate search: DuplicateFloor.exe <folder> [threads]
// lists the tree below the folder on that many threads (default 4, as the
// search does), takes the files of the duplicate finder's extension list
// whose size another such file shares, and reads each of them once. It is
// the least file system work the search must do: no digest, no comparison,
// no record. Prints "FLOOR\t<ms>\t<folders>\t<files>\t<files read>\t<bytes read>".
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

const wchar_t* const kExtensions[] = {
    L".AI", L".EPS", L".PCX", L".PSD", L".TIFF", L".WPG", L".BMP", L".GIF", L".JPG", L".JPEG", L".WMP",
    L".PNG", L".CDR", L".TIF", L".AVI", L".RM", L".VOB", L".MOV", L".QT", L".MPEG", L".MPG", L".MPE",
    L".MPA", L".DAT", L".WMV", L".WMA", L".MP4", L".MP3", L".TXT", L".ASCI", L".XML", L".PDF", L".DOC",
    L".RTF", L".WRI", L".SAM", L".DOX", L".XLS", L".PPT", L".DOCX", L".XLSX", L".PPTX", L".WK3", L".VSD",
    L".VSDX", L".WG", L".123", L".WPD", L".EML", L".HTM", L".HTML"};

// Only the part from the last dot counts, in any letter case: "a.b.pdf" matches .PDF, "a.pdf.bak"
// does not.
bool Listed(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    const wchar_t* extension = name.c_str() + dot;
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const wchar_t* listed) { return _wcsicmp(listed, extension) == 0; });
}

struct File {
    std::wstring path;
    ULONGLONG size;
};

// The folders waiting to be listed, shared by the listing threads.
class Walk {
public:
    explicit Walk(const std::wstring& root) { m_waiting.push_back(root); }

    // Run by each worker until the tree is exhausted. Listing happens outside the lock, so the
    // threads wait for each other only while taking a folder or merging results.
    void Work()
    {
        std::vector<File> files;
        std::vector<std::wstring> subfolders;
        for (std::wstring folder; Take(folder);) {
            files.clear();
            subfolders.clear();
            List(folder, files, subfolders);
            std::lock_guard<std::mutex> hold(m_lock);
            m_files.insert(m_files.end(), files.begin(), files.end());
            m_waiting.insert(m_waiting.end(), subfolders.begin(), subfolders.end());
            // Subfolders are added before their parent is taken off, so the count reaches zero
            // only when the whole tree is done: a root with three subfolders goes 1, 4, 3.
            m_unfinished += subfolders.size();
            m_folders += 1;
            // Waiting threads are woken for new folders or for the end; a folder without
            // subfolders gives them nothing to do unless it was the last.
            if (--m_unfinished == 0 || !subfolders.empty())
                m_more.notify_all();
        }
    }

    // Filled under the lock, but read without it once the workers have been joined.
    std::vector<File> m_files;
    size_t m_folders = 0;

private:
    bool Take(std::wstring& folder)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // An empty queue alone is not the end, since a folder still being listed may add more.
        // Empty with nothing unfinished is, and Take then returns false.
        m_more.wait(hold, [&] { return !m_waiting.empty() || m_unfinished == 0; });
        if (m_waiting.empty())
            return false;
        folder = std::move(m_waiting.back());
        m_waiting.pop_back();
        return true;
    }

    static void List(const std::wstring& folder, std::vector<File>& files, std::vector<std::wstring>& subfolders)
    {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &entry);
        // A folder that cannot be listed yields no entries, yet Work still counts it and takes it
        // off the unfinished ones, so the walk ends.
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Junctions and directory links are not followed: they can point back up the tree,
                // which would list files twice or never end.
                if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    subfolders.push_back(folder + L"\\" + name);
            } else if (Listed(name)) {
                files.push_back({folder + L"\\" + name,
                                 (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow});
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }

    std::mutex m_lock;
    std::condition_variable m_more;
    std::vector<std::wstring> m_waiting;
    // Folders queued or being listed; starts at 1 for the root that the constructor queues.
    size_t m_unfinished = 1;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    // Zero, negative or non-numeric text gives one thread, as at least one is needed to walk.
    const size_t threads = argc > 2 ? std::max(1, _wtoi(argv[2])) : 4;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);

    Walk walk(argv[1]);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < threads; ++i)
        workers.emplace_back([&] { walk.Work(); });
    for (auto& worker : workers)
        worker.join();

    // Needs the complete list, because a file's partner in size may be found last. With sizes 10,
    // 10 and 7, only the first two files are read.
    std::unordered_map<ULONGLONG, int> filesOfSize;
    for (const File& file : walk.m_files)
        ++filesOfSize[file.size];
    std::vector<char> buffer(256 * 1024);
    size_t read = 0;
    ULONGLONG bytes = 0;
    for (const File& file : walk.m_files) {
        if (filesOfSize[file.size] < 2 || file.path.size() >= MAX_PATH)
            continue;
        // Sharing for writing lets a file be opened even while another program has it open to
        // write.
        HANDLE handle = CreateFileW(file.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            continue;
        DWORD got = 0;
        // At the end of a file ReadFile succeeds with zero bytes, so success alone would loop
        // forever. A file of 600 KB takes reads of 256, 256 and 88 KB, then an empty one.
        while (ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
            bytes += got;
        CloseHandle(handle);
        // Counts files that could be opened, including one whose reading stops early.
        ++read;
    }
    QueryPerformanceCounter(&end);
    const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    wprintf(L"FLOOR\t%.1f\t%zu\t%zu\t%zu\t%llu\n", ms, walk.m_folders, walk.m_files.size(), read, bytes);
    return 0;
}
