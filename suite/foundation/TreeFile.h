// The tree database file: a 48-byte header and a scrambled body written in key
// order. The scrambling only keeps the body from being read at a glance; it is
// no protection, and a reader trusts nothing of a file beyond what it checks:
// every count, length, text and reference is held against the end of the body
// before it is used.
#pragma once
#include "suite/foundation/BalBSTOpt.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace suite {

#pragma pack(push, 1)
struct BalBSTFileHeader {
    char version[24];
    uint64_t fileSize;
    uint64_t nameChecksum;
    uint64_t nodeCount;
};
#pragma pack(pop)
static_assert(sizeof(BalBSTFileHeader) == 48);

inline constexpr char kFoundItemTreeVersion[] = "VIZOVIRAZAVI00.00.00.09";
inline constexpr char kFixedRecordTreeVersion[] = "KELDBVERSION00.00.00.10";
inline constexpr char kSchedulerTreeVersion[] = "KELDBVERSION00.00.00.08";
// What a load that refused a damaged file and a save that failed keep beside it.
inline constexpr wchar_t kRefusedLoadSuffix[] = L".bkp.wr";
inline constexpr wchar_t kFailedSaveSuffix[] = L".bkp.rd";

// CRC-64/WE of the lower-cased name part of a path (from its last backslash).
uint64_t GetNameCrc64(const wchar_t* path);
uint64_t Crc64(const uint8_t* bytes, size_t size, uint64_t crc = ~0ull);
// The body transform; its own inverse. It depends on the position in the
// body only, so a body can be scrambled in pieces: bodyOffset is where the
// buffer lies in the body.
bool ScrambleBuffer(uint8_t* buffer, size_t length, uint64_t bodyOffset = 0);
// A full path as it is (under 260 characters), a bare name in "Data" beside
// the program.
bool ResolveTreeFilePath(const wchar_t* name, std::wstring& path);

// Reads a body: a loaded one in memory, or one streamed from an open file
// (positioned at its body) a window at a time, so that no more than an entry
// of it need be held. Positions are file offsets (the body starts at 48).
class TreeBodyReader {
public:
    TreeBodyReader(uint8_t* body, size_t size) : m_body(body), m_size(size) {}
    TreeBodyReader(void* file, uint64_t bodySize, bool scrambled)
        : m_file(file), m_size(bodySize), m_scrambled(scrambled) {}
    bool ReadCount(uint32_t& count) { return Read(&count, 4); }
    bool Read(void* out, size_t size);
    // The address of the next size bytes, stepped past. A streamed body's
    // address holds only until the next step: keep positions, and take their
    // addresses (Address) when an entry is read whole.
    bool Take(size_t size, uint8_t*& where);
    // A UTF-16 text with its NUL, stepped past.
    bool TakeText(wchar_t*& where);
    // The address of a position that was stepped past since the last Release.
    uint8_t* Address(uint64_t fileOffset);
    // A streamed body lets go of everything before the current position.
    void Release();
    uint64_t FileOffset() const { return 48 + m_pos; }
    bool AtEnd() const { return m_pos == m_size; }
    // Whether a step failed because the file could not be read (not damage).
    bool ReadFailed() const { return m_readFailed; }

private:
    // A streamed body: makes the window reach end (a body offset).
    bool Fill(uint64_t end);

    uint8_t* m_body = nullptr;
    void* m_file = nullptr;
    uint64_t m_size;
    uint64_t m_pos = 0;
    bool m_scrambled = false;
    std::vector<uint8_t> m_window;  // from body offset m_windowStart
    uint64_t m_windowStart = 0;
    uint64_t m_keepFrom = 0;        // what lies before it may leave the window
    bool m_readFailed = false;
};

// The nodes of a load, handed out one by one from the block's node area.
class TreeNodeArea {
public:
    TreeNodeArea(TreeNode* first, uint64_t count) : m_next(first), m_left(count) {}
    TreeNode* Next()
    {
        if (!m_left)
            return nullptr;
        --m_left;
        return m_next++;
    }
    bool AllUsed() const { return m_left == 0; }

private:
    TreeNode* m_next;
    uint64_t m_left;
};

// Writes a body into an open file through a buffer, scrambled when asked,
// behind room for the header; a list's count is filled in when the list is
// complete, in the buffer or in the file.
class TreeBodyWriter {
public:
    TreeBodyWriter(void* file, bool scramble);
    void Append(const void* bytes, size_t size);
    void AppendText(const wchar_t* text);
    // A list's count: a place kept now, filled in when the list is complete.
    uint64_t BeginList();
    void EndList(uint64_t place, uint32_t count);
    uint64_t FileOffset() const { return m_bufferStart + m_buffer.size(); }
    // Writes out the body and the header in front of it (the checksum of
    // name's name part); false when any write failed.
    bool Finish(const char* version, const wchar_t* name, uint64_t nodeCount);

private:
    bool Flush();
    bool WriteAt(uint64_t offset, const void* bytes, size_t size);

    void* m_file;
    bool m_scramble;
    std::vector<uint8_t> m_buffer;  // from file offset m_bufferStart
    uint64_t m_bufferStart = 0;
    bool m_failed = false;
};

// Where a load ended. Unreadable: the file is there but was not read (another
// program holds it without sharing, a read failed, or its block could not be
// had); it is left as it is, and nothing may be saved over it.
enum class TreeLoad { Loaded, Missing, Refused, Unreadable };

struct TreeFileChecks {
    const char* version;        // 24 bytes with its NUL
    bool checkVersion;
    bool checkSizeAndName;
};

// Reads and checks a tree file and hands its body to parse, which builds the
// nodes; on success tree adopts the block. A refused file is logged; with
// keepAside it is renamed to "<path>.bkp.wr".
using TreeBodyParser = std::function<bool(TreeBodyReader&, TreeNodeArea&, TreeNode*& root)>;
TreeLoad LoadTreeFile(const wchar_t* name, const TreeFileChecks& checks, const TreeBodyParser& parse,
                      uint8_t*& block, size_t& blockLength, TreeNode*& root);

// Loads a file into an emptied tree, which then owns its block, balanced;
// outcome, when given, receives where the load ended.
bool LoadIntoTree(CBalBSTOpt& tree, const wchar_t* name, const TreeFileChecks& checks, const TreeBodyParser& parse,
                  TreeLoad* outcome = nullptr);

// A list of the body: its count, then each entry, read by parseEntry into a
// node of its own; the nodes form a right chain from root.
template <class ParseEntry>
bool ParseNodeList(TreeBodyReader& reader, TreeNodeArea& nodes, TreeNode*& root, ParseEntry parseEntry)
{
    root = nullptr;
    uint32_t count = 0;
    if (!reader.ReadCount(count))
        return false;
    TreeNode* previous = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        TreeNode* node = nodes.Next();
        if (!node)
            return false;
        *node = TreeNode{};
        if (!parseEntry(*node))
            return false;
        (previous ? previous->right : root) = node;
        previous = node;
    }
    return true;
}

// A list of the body at reader (none: an empty one) written with the nodes
// of the tree at root merged in at their places, both in ascending order
// (compare as the tree's Compare). For each of the reader's entries takeEntry reads it and writes
// it; it calls place(its key) first, which writes the nodes ordering before
// that key and hands back the node of an equal key (null when there is none)
// to merge in. writeNode writes a node alone. count receives the entries
// written (writeNode and takeEntry count those below a list of their own).
template <class Compare, class TakeEntry, class WriteNode>
bool MergeNodeList(TreeBodyReader* reader, TreeBodyWriter& writer, TreeNode* root, uint64_t& count, Compare compare,
                   TakeEntry takeEntry, WriteNode writeNode)
{
    uint32_t listed = 0;
    if (reader && !reader->ReadCount(listed))
        return false;
    std::vector<TreeNode*> theirs;
    ForEachInOrder(root, [&](TreeNode* node) { theirs.push_back(node); });
    size_t next = 0;
    const uint64_t place = writer.BeginList();
    uint32_t entries = 0;
    auto write = [&](TreeNode* node) {
        writeNode(node);
        ++entries;
        ++count;
    };
    auto placeKey = [&](uint64_t key) -> TreeNode* {
        while (next < theirs.size() && compare(theirs[next]->key, key) == 1)
            write(theirs[next++]);
        return next < theirs.size() && compare(theirs[next]->key, key) == 0 ? theirs[next++] : nullptr;
    };
    for (uint32_t i = 0; i < listed; ++i) {
        if (!takeEntry(placeKey))
            return false;
        ++entries;
        ++count;
    }
    while (next < theirs.size())
        write(theirs[next++]);
    writer.EndList(place, entries);
    return true;
}

// Writes a tree file through a new file swapped in for the old one, so a
// failed save keeps the old file; write puts the body and counts its entries.
using TreeBodyWrite = std::function<void(TreeBodyWriter&, uint64_t& nodeCount)>;
bool SaveTreeFile(const wchar_t* name, const char* version, bool scramble, const TreeBodyWrite& write);

// Merges entries into a tree file without loading it: merge reads the old
// body (null when there is none to read) while it writes the new one, entry
// by entry, into a new file that replaces the old one when it is complete.
// A missing file, or one refused (logged and moved aside as a load does it,
// also when its body turns out damaged part way), is replaced by the entries
// alone. A file that is there but cannot be read is left as it is, and
// nothing is written (Unreadable). A failed write keeps the old file; saved,
// when given, tells whether the new one was written.
using TreeBodyMerge = std::function<bool(TreeBodyReader* old, TreeBodyWriter&, uint64_t& nodeCount,
                                         uint64_t& oldNodes)>;
TreeLoad MergeIntoTreeFile(const wchar_t* name, const TreeFileChecks& checks, bool scramble,
                           const TreeBodyMerge& merge, bool* saved = nullptr);

} // namespace suite
