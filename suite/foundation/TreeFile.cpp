/*
 * Loads, saves and merges tree files, each a plain 48-byte header followed by a body that can be
 * scrambled by position. A load reads the whole body into one memory block, with room for the
 * nodes behind it, and lets a caller's parser link the nodes. A merge instead streams the old body
 * through a sliding window while a buffered writer builds the new file. The writer leaves room for
 * the header and fills it in last, when size and node count are known. A file whose contents fail
 * the checks is renamed aside, but one that merely could not be opened or read stays where it is.
 */
#include "suite/foundation/TreeFile.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/files/FileReplace.h"
#include "foundation/StopPoint.h"
#include "foundation/handles/KernelHandle.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <cwchar>

namespace suite {

namespace {

constexpr uint64_t kCrc64Polynomial = 0x42F0E1EBA9EA3693ull;

// Built once, on first use. Each entry is the CRC of one byte, highest bit first: entry 1 is
// shifted seven times until its bit reaches the top, and the eighth step leaves the polynomial
// itself.
const uint64_t* Crc64Table()
{
    static const auto table = [] {
        static uint64_t entries[256];
        for (uint64_t i = 0; i < 256; ++i) {
            uint64_t crc = i << 56;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & (1ull << 63)) ? (crc << 1) ^ kCrc64Polynomial : crc << 1;
            entries[i] = crc;
        }
        return entries;
    }();
    return table;
}

// The scrambling key: a fixed key feeding a keystream that depends only on
// the position, so the same pass undoes itself.
constexpr uint64_t kScrambleKey = 0x9E3779B97F4A7C15ull;

// Each word is computed from its index alone, so scrambling can start at any offset without
// producing the words before it.
uint64_t KeystreamWord(uint64_t index)
{
    uint64_t z = kScrambleKey + index * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// Applies no inversion at the start or end, so the result for one piece can be passed in as crc
// for the next.
uint64_t Crc64(const uint8_t* bytes, size_t size, uint64_t crc)
{
    const uint64_t* table = Crc64Table();
    for (size_t i = 0; i < size; ++i)
        crc = table[((crc >> 56) ^ bytes[i]) & 0xFF] ^ (crc << 8);
    return crc;
}

// Sums the text from the last backslash on, with A to Z folded to lower case. The folder does not
// count: "C:\a\X.DB" and "D:\b\x.db" give the same value.
uint64_t GetNameCrc64(const wchar_t* path)
{
    const wchar_t* name = std::wcsrchr(path, L'\\');
    if (!name)
        name = path;
    uint64_t crc = ~0ull;
    for (; *name; ++name) {
        wchar_t unit = *name;
        if (unit >= L'A' && unit <= L'Z')
            unit = unit - L'A' + L'a';
        uint8_t fed[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>((unit >> 4) & 0xFF)};
        crc = Crc64(fed, unit <= 255 ? 1 : 2, crc);
    }
    return ~crc;
}

// Scrambles and unscrambles alike, since XOR with the same keystream undoes itself. bodyOffset
// counts from the start of the body, not of the file, and a buffer handled in pieces needs the
// true offset of each. Body byte 10, for example, uses the third byte of word 1.
bool ScrambleBuffer(uint8_t* buffer, size_t length, uint64_t bodyOffset)
{
    if (!buffer)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const uint64_t at = bodyOffset + i;
        buffer[i] ^= static_cast<uint8_t>(KeystreamWord(at / 8) >> (8 * (at % 8)));
    }
    return true;
}

// A name with a backslash is taken as it stands; a bare name is placed in the Data folder beside
// the running program. On false, path is left unchanged.
bool ResolveTreeFilePath(const wchar_t* name, std::wstring& path)
{
    if (!name || !*name)
        return false;
    const size_t length = std::wcslen(name);
    if (std::wcschr(name, L'\\')) {
        if (length >= MAX_PATH)
            return false;
        path = name;
        return true;
    }
    wchar_t program[MAX_PATH] = {};
    // A return equal to the buffer size means the program's path was cut short, which is refused
    // like a failure.
    const DWORD got = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (!got || got >= MAX_PATH)
        return false;
    std::wstring folder(program);
    // Keeps the trailing backslash.
    folder.erase(folder.rfind(L'\\') + 1);
    // The sum is the length of the finished path: a 20-character folder and a 10-character name
    // give 19 + 10 + 6 = 35, which is 20 + 5 + 10. It has to stay below MAX_PATH to leave room for
    // the terminator.
    if (folder.size() - 1 + length + 6 >= MAX_PATH)
        return false;
    path = folder + L"Data\\" + name;
    return true;
}

namespace {

// Reads on from the file's current position. ReadFile takes a 32-bit count, so large sizes go in
// steps of 64 MiB, and a short read counts as failure.
bool ReadExactly(HANDLE file, void* buffer, uint64_t size)
{
    auto next = static_cast<uint8_t*>(buffer);
    while (size) {
        const DWORD chunk = size > 0x4000000 ? 0x4000000 : static_cast<DWORD>(size);
        DWORD got = 0;
        if (!ReadFile(file, next, chunk, &got, nullptr) || got != chunk)
            return false;
        next += chunk;
        size -= chunk;
    }
    return true;
}

} // namespace

bool TreeBodyReader::Read(void* out, size_t size)
{
    uint8_t* where;
    if (!Take(size, where))
        return false;
    std::memcpy(out, where, size);
    return true;
}

// Hands out an address inside the reader's own memory. When reading from a file, a later read can
// move the window, so a caller that needs the bytes longer has to ask Address again.
bool TreeBodyReader::Take(size_t size, uint8_t*& where)
{
    // Compares with what is left instead of adding to m_pos, so a huge size taken from a damaged
    // file cannot wrap round and pass.
    if (size > m_size - m_pos || !Fill(m_pos + size))
        return false;
    where = Address(FileOffset());
    m_pos += size;
    return true;
}

// Finds the terminating zero unit and moves past it: a two-letter text at position 10 ends at 14
// and leaves m_pos at 16. If no terminator is found, m_pos does not move.
bool TreeBodyReader::TakeText(wchar_t*& where)
{
    // Kept as an offset because Fill can move the window during the search; it becomes an address
    // only once the end is found.
    const uint64_t start = FileOffset();
    for (uint64_t end = m_pos; m_size - end >= 2; end += 2) {
        if (!Fill(end + 2))
            return false;
        const uint8_t* unit = Address(48 + end);
        if (unit[0] == 0 && unit[1] == 0) {
            m_pos = end + 2;
            where = reinterpret_cast<wchar_t*>(Address(start));
            return true;
        }
    }
    return false;
}

// Takes an offset that includes the 48 header bytes. When reading from a file, the offset must not
// lie before the start of the window.
uint8_t* TreeBodyReader::Address(uint64_t fileOffset)
{
    const uint64_t at = fileOffset - 48;
    return m_file ? m_window.data() + (at - m_windowStart) : m_body + at;
}

// Gives up everything before the current position. Addresses handed out earlier stay usable until
// the next Fill that has to read.
void TreeBodyReader::Release()
{
    m_keepFrom = m_pos;
}

// Makes the body available up to end, which callers have already checked against m_size. With the
// body in memory there is nothing to do.
bool TreeBodyReader::Fill(uint64_t end)
{
    constexpr uint64_t kChunk = 1 << 20;
    if (!m_file || end <= m_windowStart + m_window.size())
        return true;
    // What was let go of leaves the window only now, so addresses of the
    // entry being read move (the reader takes them again) but never go.
    m_window.erase(m_window.begin(), m_window.begin() + static_cast<ptrdiff_t>(m_keepFrom - m_windowStart));
    m_windowStart = m_keepFrom;
    // The body offset of the first byte not yet read, which is also where the file pointer stands,
    // since the window is only ever extended at its end.
    const uint64_t have = m_windowStart + m_window.size();
    // Reads at least 1 MiB ahead, more if the request is larger, but not past the body's end. A
    // need of 100 bytes with 500 left reads 500.
    const uint64_t wanted = std::min<uint64_t>(std::max(end - have, kChunk), m_size - have);
    const size_t old = m_window.size();
    m_window.resize(old + static_cast<size_t>(wanted));
    if (!ReadExactly(static_cast<HANDLE>(m_file), m_window.data() + old, wanted)) {
        // Removes the room that was not filled, so the window holds only bytes really read. The
        // flag lets a merge tell a read error from a damaged file.
        m_window.resize(old);
        m_readFailed = true;
        return false;
    }
    // Only the new bytes are treated; a second pass over the older ones would scramble them again.
    if (m_scrambled)
        ScrambleBuffer(m_window.data() + old, static_cast<size_t>(wanted), have);
    return true;
}

// Writes the terminator too, which TakeText needs to find the end.
void TreeBodyWriter::AppendText(const wchar_t* text)
{
    Append(text, (std::wcslen(text) + 1) * sizeof(wchar_t));
}

namespace {
constexpr size_t kWriteBuffer = 1 << 20;
}

TreeBodyWriter::TreeBodyWriter(void* file, bool scramble) : m_file(file), m_scramble(scramble)
{
    m_buffer.reserve(kWriteBuffer);
    m_buffer.resize(sizeof(BalBSTFileHeader));  // the header's room, written last
}

// Flushes only when the buffer is full and more bytes are waiting. A failed write drops the rest
// without a report here; it shows when Finish returns false.
void TreeBodyWriter::Append(const void* bytes, size_t size)
{
    auto next = static_cast<const uint8_t*>(bytes);
    while (size) {
        if (m_buffer.size() == kWriteBuffer && !Flush())
            return;
        const size_t part = std::min(size, kWriteBuffer - m_buffer.size());
        m_buffer.insert(m_buffer.end(), next, next + part);
        next += part;
        size -= part;
    }
}

// Reserves four bytes for a count not yet known and returns their file offset, to be handed to
// EndList.
uint64_t TreeBodyWriter::BeginList()
{
    const uint64_t place = FileOffset();
    const uint32_t placeholder = 0;
    Append(&placeholder, 4);
    return place;
}

// Fills in a count reserved by BeginList, whether its bytes are still in the buffer, already in
// the file or split between the two.
void TreeBodyWriter::EndList(uint64_t place, uint32_t count)
{
    // After a failed write nothing more is kept: a list begun then has no
    // placeholder to fill.
    if (m_failed || place + 4 > FileOffset())
        return;
    uint8_t bytes[4];
    std::memcpy(bytes, &count, 4);
    // The count's bytes may lie partly written out and partly in the buffer.
    const size_t out = place < m_bufferStart ? static_cast<size_t>(std::min<uint64_t>(4, m_bufferStart - place)) : 0;
    // If the count begins one byte before the buffer, out is 1: bytes 1 to 3 go to buffer places 0
    // to 2 and byte 0 goes to the file.
    for (size_t i = out; i < 4; ++i)
        m_buffer[static_cast<size_t>(place + i - m_bufferStart)] = bytes[i];
    if (!out)
        return;
    // Bytes still in the buffer stay plain because Flush scrambles them later. Those already in
    // the file have to be scrambled here, with their own offset in the body.
    if (m_scramble)
        ScrambleBuffer(bytes, out, place - 48);
    WriteAt(place, bytes, out);
}

// Once a write has failed, each later call fails as well, so nothing is added after a gap.
bool TreeBodyWriter::Flush()
{
    if (m_failed)
        return false;
    // The first flush starts at file offset 0 and skips the 48 header bytes, which are not
    // scrambled. Later flushes skip nothing.
    const uint64_t bodyStart = std::max<uint64_t>(m_bufferStart, 48);
    const size_t skip = static_cast<size_t>(bodyStart - m_bufferStart);
    if (m_scramble && m_buffer.size() > skip)
        ScrambleBuffer(m_buffer.data() + skip, m_buffer.size() - skip, bodyStart - 48);
    DWORD written = 0;
    if (!WriteFile(m_file, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &written, nullptr) ||
        written != m_buffer.size()) {
        m_failed = true;
        return false;
    }
    m_bufferStart += m_buffer.size();
    m_buffer.clear();
    seam::StopPoint(L"tree");
    return true;
}

// Changes bytes already written, then returns the file pointer to m_bufferStart, where the next
// Flush has to continue.
bool TreeBodyWriter::WriteAt(uint64_t offset, const void* bytes, size_t size)
{
    LARGE_INTEGER at{}, back{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    back.QuadPart = static_cast<LONGLONG>(m_bufferStart);
    DWORD written = 0;
    const bool wrote = SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) &&
                       WriteFile(m_file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
    // The pointer is moved back even after a failed write, and failure of either step marks the
    // whole writer as failed.
    if (!SetFilePointerEx(m_file, back, nullptr, FILE_BEGIN) || !wrote)
        m_failed = true;
    return !m_failed;
}

// The flush has to come first: only then is m_bufferStart the full file size that goes into the
// header. version must supply 24 bytes.
bool TreeBodyWriter::Finish(const char* version, const wchar_t* name, uint64_t nodeCount)
{
    if (!Flush())
        return false;
    BalBSTFileHeader header{};
    std::memcpy(header.version, version, 24);
    header.fileSize = m_bufferStart;
    header.nameChecksum = GetNameCrc64(name);
    header.nodeCount = nodeCount;
    return WriteAt(0, &header, sizeof header);
}


namespace {

// An open tree file whose header passed the checks.
struct OpenTreeFile {
    KernelHandle file;
    BalBSTFileHeader header{};
    uint64_t bodySize = 0;
};

// Opens path for reading (others may read) and checks its header: Loaded when
// it passed, Refused when the file is not one of these trees, Missing or
// Unreadable (logged) when it could not be opened.
TreeLoad OpenAndCheck(const std::wstring& path, const TreeFileChecks& checks, OpenTreeFile& open)
{
    open.file.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!open.file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return TreeLoad::Missing;
        AddLogEntry(L"Error in loading: %s.File in use, kept", path.c_str());
        return TreeLoad::Unreadable;
    }
    LARGE_INTEGER size{};
    const bool sized = GetFileSizeEx(open.file.Get(), &size) != FALSE;
    const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
    open.bodySize = fileSize > 48 ? fileSize - 48 : 0;
    const BalBSTFileHeader& header = open.header;
    // The conditions run in order, so header fields are compared only after all 48 bytes have been
    // read.
    if (sized && fileSize >= 48 && ReadExactly(open.file.Get(), &open.header, 48) &&
        (!checks.checkVersion || std::memcmp(header.version, checks.version, 24) == 0) &&
        (!checks.checkSizeAndName ||
         (header.fileSize == fileSize && header.nameChecksum == GetNameCrc64(path.c_str()))) &&
        // Every entry takes at least one byte of the body.
        header.nodeCount <= open.bodySize)
        return TreeLoad::Loaded;
    return TreeLoad::Refused;
}

// A file a load refused: moved aside when it can be, and logged.
TreeLoad SetAside(const std::wstring& path)
{
    const std::wstring aside = path + kRefusedLoadSuffix;
    if (MoveFileExW(path.c_str(), aside.c_str(), 0))
        AddLogEntry(L"Error in loading: %s.File Renamed", path.c_str());
    else
        AddLogEntry(L"Error in loading: %s.File kept", path.c_str());
    return TreeLoad::Refused;
}

} // namespace

// On Loaded the caller owns block, which came from VirtualAlloc. A file with no nodes is also
// Loaded, but with a null block and root; the other outcomes leave all three outputs empty.
TreeLoad LoadTreeFile(const wchar_t* name, const TreeFileChecks& checks, const TreeBodyParser& parse,
                      uint8_t*& block, size_t& blockLength, TreeNode*& root)
{
    block = nullptr;
    blockLength = 0;
    root = nullptr;
    std::wstring path;
    if (!ResolveTreeFilePath(name, path))
        return TreeLoad::Missing;
    bool refused = true;
    {
        // This scope closes the file before SetAside tries to rename it.
        OpenTreeFile open;
        const TreeLoad opened = OpenAndCheck(path, checks, open);
        if (opened == TreeLoad::Missing || opened == TreeLoad::Unreadable)
            return opened;
        const uint64_t bodySize = open.bodySize, nodeCount = open.header.nodeCount;
        if (opened == TreeLoad::Loaded && nodeCount == 0) {
            refused = false;
        } else if (opened == TreeLoad::Loaded && bodySize < 0x7FFF0000ull) {
            // The node area begins at the next multiple of 8 so that the nodes are aligned. A
            // 13-byte body with two nodes puts them at 16 and needs 16 + 64 = 80 bytes.
            const size_t nodeArea = (static_cast<size_t>(bodySize) + 7) & ~size_t(7);
            const size_t length = nodeArea + 32 * static_cast<size_t>(nodeCount);
            auto memory = static_cast<uint8_t*>(VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
            // Neither a lack of memory nor a failed read proves the file bad, so both leave it in
            // place.
            if (!memory) {
                AddLogEntry(L"Error in loading: %s.No memory for it, kept", path.c_str());
                return TreeLoad::Unreadable;
            }
            // The header check has already read 48 bytes, so the file pointer stands at the start
            // of the body.
            if (!ReadExactly(open.file.Get(), memory, bodySize)) {
                VirtualFree(memory, 0, MEM_RELEASE);
                AddLogEntry(L"Error in loading: %s.Read failed, kept", path.c_str());
                return TreeLoad::Unreadable;
            }
            ScrambleBuffer(memory, static_cast<size_t>(bodySize));
            TreeBodyReader reader(memory, static_cast<size_t>(bodySize));
            TreeNodeArea nodes(reinterpret_cast<TreeNode*>(memory + nodeArea), nodeCount);
            TreeNode* first = nullptr;
            // The parser has to succeed, consume the body to its last byte and use exactly the
            // number of nodes the header states; otherwise the file is refused.
            if (parse(reader, nodes, first) && reader.AtEnd() && nodes.AllUsed()) {
                block = memory;
                blockLength = length;
                root = first;
                refused = false;
            } else {
                VirtualFree(memory, 0, MEM_RELEASE);
            }
        }
    }
    return refused ? SetAside(path) : TreeLoad::Loaded;
}

// The tree is emptied before anything is read, so a failed load leaves it empty, not with its old
// contents. On success the block passes to the tree and is not freed here.
bool LoadIntoTree(CBalBSTOpt& tree, const wchar_t* name, const TreeFileChecks& checks, const TreeBodyParser& parse,
                  TreeLoad* outcome)
{
    tree.RemoveAll();
    uint8_t* block;
    size_t length;
    TreeNode* root;
    const TreeLoad loaded = LoadTreeFile(name, checks, parse, block, length, root);
    if (outcome)
        *outcome = loaded;
    if (loaded != TreeLoad::Loaded)
        return false;
    tree.AdoptBlock(block, length, root);
    tree.Balance();
    return true;
}

namespace {

// Writes a whole tree file into a rewrite of name; false when write gave up
// (nothing is kept) or when it could not be written (logged).
bool WriteTreeFile(const wchar_t* name, const char* version, bool scramble,
                   const std::function<bool(TreeBodyWriter&, uint64_t&)>& write)
{
    FileRewrite rewrite{CString(name)};
    if (rewrite.Handle()) {
        TreeBodyWriter writer(rewrite.Handle(), scramble);
        uint64_t count = 0;
        if (!write(writer, count))
            return false;
        // The rewrite is committed only after the last flush and the header have succeeded.
        if (writer.Finish(version, name, count) && rewrite.Commit())
            return true;
    }
    AddLogEntry(L"Error saving file: %s.File deleted.", name);
    return false;
}

} // namespace

// The caller's write cannot give up, so false here means that the file itself could not be
// written.
bool SaveTreeFile(const wchar_t* name, const char* version, bool scramble, const TreeBodyWrite& write)
{
    return WriteTreeFile(name, version, scramble, [&](TreeBodyWriter& writer, uint64_t& count) {
        write(writer, count);
        return true;
    });
}

// merge can be called twice: first with a reader on the old file and, if that file is refused,
// again with a null reader. It therefore has to be able to start over from its own entries. The
// return value describes the old file; only saved tells whether the new one was written.
TreeLoad MergeIntoTreeFile(const wchar_t* name, const TreeFileChecks& checks, bool scramble,
                           const TreeBodyMerge& merge, bool* saved)
{
    bool written = false, mergedWithOld = false;
    std::wstring path;
    TreeLoad outcome = TreeLoad::Missing;
    if (ResolveTreeFilePath(name, path)) {
        OpenTreeFile open;
        outcome = OpenAndCheck(path, checks, open);
        if (outcome == TreeLoad::Loaded && open.header.nodeCount) {
            written = WriteTreeFile(name, checks.version, scramble, [&](TreeBodyWriter& writer, uint64_t& count) {
                TreeBodyReader reader(open.file.Get(), open.bodySize, true);
                uint64_t read = 0;
                const bool merged = merge(&reader, writer, count, read);
                // Tested first because a read error also makes merge stop early. Taken for damage,
                // it would get a good file set aside.
                if (reader.ReadFailed()) {
                    AddLogEntry(L"Error in loading: %s.Read failed, kept", path.c_str());
                    outcome = TreeLoad::Unreadable;
                } else if (!merged || !reader.AtEnd() || read != open.header.nodeCount) {
                    outcome = TreeLoad::Refused;
                }
                // The old file goes before the new one can take its place.
                open.file.Reset();
                // Returning false abandons the rewrite, so an old file that could not be read
                // through is not replaced.
                return outcome == TreeLoad::Loaded;
            });
            // Set even when writing failed, so that the step below does not replace the old
            // entries with the new ones alone.
            mergedWithOld = outcome == TreeLoad::Loaded;
        }
        // Covers the cases in which the callback did not run, such as a refused or empty file,
        // which has to be closed before it can be renamed or replaced.
        open.file.Reset();
        if (outcome == TreeLoad::Refused)
            SetAside(path);
    }
    // No history to keep (none, an empty one, or one set aside): the entries
    // alone.
    if (outcome != TreeLoad::Unreadable && !mergedWithOld) {
        written = WriteTreeFile(name, checks.version, scramble, [&](TreeBodyWriter& writer, uint64_t& count) {
            uint64_t none = 0;
            return merge(nullptr, writer, count, none);
        });
    }
    if (saved)
        *saved = written;
    return outcome;
}

} // namespace suite
