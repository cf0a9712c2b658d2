/*
 * Stores found items in a tree as deep copies and moves them to and from the body of a tree file.
 * A stored item is its key, the fixed record and then the present texts and buffers, with file
 * offsets in place of addresses. WriteItem and ParseItem are the two halves of that layout and
 * must change together; the list functions repeat them under a count. Parsed records stay in the
 * reader's memory, while added ones are on the heap, so freeing has to tell the two apart.
 */
#include "suite/foundation/U2Info.h"
#include <cstring>

namespace suite {

FoundItemRecord* CopyFoundItem(const FoundItemRecord& record)
{
    auto copy = static_cast<FoundItemRecord*>(AllocateZeroed(sizeof(FoundItemRecord)));
    if (!copy)
        return nullptr;
    // Only the 37 bytes before the addresses are copied, so the copy never shares a text or buffer
    // with the source.
    std::memcpy(copy, &record, offsetof(FoundItemRecord, texts));
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        copy->texts[i] = DuplicateString(record.texts[i]);
        // A null text is valid when the source has none; only a null copy of an existing text
        // counts as a failure.
        complete = complete && (copy->texts[i] || !record.texts[i]);
    }
    copy->bufferA = static_cast<uint8_t*>(DuplicateBuffer(record.bufferA, record.bufferALength));
    copy->bufferB = static_cast<uint8_t*>(DuplicateBuffer(record.bufferB, record.bufferBLength));
    complete = complete && (copy->bufferA || !record.bufferA) && (copy->bufferB || !record.bufferB);
    if (complete)
        return copy;
    for (wchar_t* text : copy->texts)
        FreeBuffer(text);
    FreeBuffer(copy->bufferA);
    FreeBuffer(copy->bufferB);
    FreeBuffer(copy);
    return nullptr;
}

// A record inside the owner's block is left whole. For a heap record each part is tested by
// itself, since a part may still lie in the block.
void FreeFoundItem(FoundItemRecord* record, const CBalBSTOpt& owner)
{
    if (!record || owner.InBlock(record))
        return;
    auto release = [&](void* part) {
        if (part && !owner.InBlock(part))
            FreeBuffer(part);
    };
    for (wchar_t* text : record->texts)
        release(text);
    release(record->bufferA);
    release(record->bufferB);
    FreeBuffer(record);
}

// The tree owns the copy once AddNode succeeds; until then it belongs to this method, which frees
// it on failure. The caller keeps its own record either way.
bool CU2Info::AddItem(uint32_t key, const FoundItemRecord& record)
{
    FoundItemRecord* copy = CopyFoundItem(record);
    if (copy && AddNode(key, copy))
        return true;
    FreeFoundItem(copy, *this);
    return false;
}

bool CU2Info::AppendItem(uint32_t key, const FoundItemRecord& record)
{
    FoundItemRecord* copy = CopyFoundItem(record);
    if (copy && AppendNode(key, copy))
        return true;
    FreeFoundItem(copy, *this);
    return false;
}

bool CU2Info::AppendTree(CBalBSTOpt& other)
{
    // Into an empty tree the items go in key order as a chain (Balance follows);
    // otherwise only the keys this tree lacks are added.
    const bool empty = !m_root;
    // Emptiness was noted before this walk because the first append sets the root, which would
    // switch the remaining items to the lookup path.
    ForEachInOrder(other.Root(), [&](TreeNode* node) {
        auto record = static_cast<FoundItemRecord*>(node->data);
        if (!record)
            return;
        const uint32_t key = static_cast<uint32_t>(node->key);
        if (empty)
            AppendItem(key, *record);
        else if (!FindNode(key))
            AddItem(key, *record);
    });
    return true;
}

bool CU2Info::DeleteTree(CBalBSTOpt& other) { return DeleteKeysOf(other, true); }

bool CU2Info::Search(CBalBSTOpt& other, bool present) { return HoldsKeysOf(other, present); }

bool CU2Info::ParseItem(TreeBodyReader& reader, uint32_t& key, FoundItemRecord*& record)
{
    uint8_t* item = nullptr;
    if (!reader.Read(&key, 4))
        return false;
    const uint64_t itemAt = reader.FileOffset();
    if (!reader.Take(sizeof(FoundItemRecord), item))
        return false;
    // The offsets and lengths are copied out first, because taking the fields below may move a
    // streamed window and leave the item pointer stale.
    uint64_t references[6];
    uint32_t lengths[2];
    std::memcpy(references, item + offsetof(FoundItemRecord, texts), sizeof references);
    std::memcpy(lengths, item + offsetof(FoundItemRecord, bufferALength), sizeof lengths);
    // Each present field must stand exactly where the writer puts it: right
    // after the item and the fields before it.
    for (int field = 0; field < 6; ++field) {
        if (!references[field])
            continue;
        // An offset from the file is only compared with the current position, so it cannot lead
        // the reader elsewhere. In a body's first item the key is at 52 and the record at 56, so
        // its first present field must be at 141.
        if (references[field] != reader.FileOffset())
            return false;
        wchar_t* text = nullptr;
        uint8_t* buffer = nullptr;
        const uint32_t length = field < 4 ? 0 : lengths[field - 4];
        // A buffer with an offset but zero length is refused; WriteItem stores offset 0 for such a
        // buffer.
        if (field < 4 ? !reader.TakeText(text) : !length || !reader.Take(length, buffer))
            return false;
    }
    // Everything of the item was read: its addresses hold until the reader
    // lets go of them.
    record = reinterpret_cast<FoundItemRecord*>(reader.Address(itemAt));
    for (int field = 0; field < 6; ++field) {
        void* address = references[field] ? reader.Address(references[field]) : nullptr;
        // The addresses overwrite the offsets in place, making the stored bytes a usable record.
        // The copy is bytewise because the fields start at the unaligned offset 37.
        std::memcpy(reinterpret_cast<uint8_t*>(record) + offsetof(FoundItemRecord, texts) + 8 * field, &address, 8);
    }
    return true;
}

bool CU2Info::ParseList(TreeBodyReader& reader, TreeNodeArea& nodes, TreeNode*& root)
{
    return ParseNodeList(reader, nodes, root, [&](TreeNode& node) {
        uint32_t key = 0;
        FoundItemRecord* record = nullptr;
        if (!ParseItem(reader, key, record))
            return false;
        node.key = key;
        // The node points into the reader's memory, so that memory must outlive the node.
        node.data = record;
        return true;
    });
}

void CU2Info::WriteItem(TreeBodyWriter& writer, uint32_t key, const FoundItemRecord* item)
{
    writer.Append(&key, 4);
    FoundItemRecord empty{};
    const FoundItemRecord& record = item ? *item : empty;
    const void* fields[6] = {record.texts[0], record.texts[1], record.texts[2], record.texts[3],
                             record.bufferALength ? record.bufferA : nullptr,
                             record.bufferBLength ? record.bufferB : nullptr};
    size_t sizes[6];
    // Offsets are worked out before anything is appended after the key, as the record precedes its
    // fields. With the record at 56 and texts "ab" and "c", the references are 141 and 147, and
    // the next field would start at 151.
    uint64_t next = writer.FileOffset() + sizeof(FoundItemRecord);
    uint64_t references[6];
    for (int field = 0; field < 6; ++field) {
        sizes[field] = !fields[field] ? 0
                     : field < 4      ? (std::wcslen(record.texts[field]) + 1) * sizeof(wchar_t)
                     : field == 4     ? record.bufferALength
                                      : record.bufferBLength;
        references[field] = fields[field] ? next : 0;
        next += sizes[field];
    }
    writer.Append(&record, offsetof(FoundItemRecord, texts));
    writer.Append(references, sizeof(references));
    for (int field = 0; field < 6; ++field)
        if (fields[field])
            writer.Append(fields[field], sizes[field]);
}

void CU2Info::WriteList(TreeBodyWriter& writer, TreeNode* root, uint64_t& count)
{
    const uint64_t place = writer.BeginList();
    uint32_t entries = 0;
    ForEachInOrder(root, [&](TreeNode* node) {
        WriteItem(writer, static_cast<uint32_t>(node->key), static_cast<FoundItemRecord*>(node->data));
        ++entries;
        // The caller's count runs on across lists, while entries covers this list alone and
        // becomes its stored count.
        ++count;
    });
    writer.EndList(place, entries);
}

bool CU2Info::MergeList(TreeBodyReader* reader, TreeBodyWriter& writer, TreeNode* root, uint64_t& count,
                        uint64_t& read)
{
    // With keys 5 and 7 in the file and 3, 5 and 9 in the tree, the result is 3, 5, 7, 9 with the
    // file's 5, and read grows by 2. Without a reader the entry callback never runs, so its
    // dereference is not reached.
    return MergeNodeList(
        reader, writer, root, count, [](uint64_t a, uint64_t b) { return a == b ? 0 : a < b ? 1 : 2; },
        [&](auto place) {
            uint32_t key = 0;
            FoundItemRecord* record = nullptr;
            if (!ParseItem(*reader, key, record))
                return false;
            ++read;
            // Where both hold a key, the item the file has stays.
            place(key);
            // The record must be written before Release, which may drop the bytes it points to.
            WriteItem(writer, key, record);
            reader->Release();
            return true;
        },
        [&](TreeNode* node) {
            WriteItem(writer, static_cast<uint32_t>(node->key), static_cast<FoundItemRecord*>(node->data));
        });
}

bool CU2Info::Load(const wchar_t* name, bool checkVersion)
{
    // The size and name checks are requested on every load; only the version check is the caller's
    // choice. No outcome is asked for, so false does not tell a missing file from a refused one.
    return LoadIntoTree(*this, name, {kFoundItemTreeVersion, checkVersion, true}, ParseList);
}

bool CU2Info::Save(const wchar_t* name, bool scramble)
{
    return SaveTreeFile(name, kFoundItemTreeVersion, scramble,
                        [&](TreeBodyWriter& writer, uint64_t& count) { WriteList(writer, m_root, count); });
}

} // namespace suite
