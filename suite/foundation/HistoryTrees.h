// The nested history trees: each entry carries a whole tree of the next class
// down, CSUUU2Info (text) -> CUUU2Info (64-bit time) -> CUU2Info (32-bit
// number) -> CU2Info (found items). A nested tree is worked on through a view:
// a tree object of the nested class pointed at the entry's data, sharing the
// owner's loaded block.
#pragma once
#include "suite/foundation/U2Info.h"
#include <cstring>
#include <cwchar>
#include <string>

namespace suite {

// The three key kinds of the nested levels.
struct NumberKey {
    static int Compare(uint64_t a, uint64_t b) { return a == b ? 0 : a < b ? 1 : 2; }
    static void Free(const CBalBSTOpt&, uint64_t) {}
    static uint64_t Copy(uint64_t key) { return key; }
    static bool Copied(uint64_t) { return true; }
    static void Write(TreeBodyWriter& writer, uint64_t key)
    {
        const uint32_t number = static_cast<uint32_t>(key);
        writer.Append(&number, 4);
    }
    static bool Parse(TreeBodyReader& reader, uint64_t& key)
    {
        uint32_t number = 0;
        key = 0;
        if (!reader.Read(&number, 4))
            return false;
        key = number;
        return true;
    }
    // A parsed key kept past the reader's window.
    struct Held {
        explicit Held(uint64_t key) : value(key) {}
        uint64_t Key() const { return value; }
        uint64_t value;
    };
};

struct TimeKey {
    static uint64_t Value(uint64_t key)
    {
        uint64_t value;
        std::memcpy(&value, reinterpret_cast<const void*>(key), 8);
        return value;
    }
    static int Compare(uint64_t a, uint64_t b) { return NumberKey::Compare(Value(a), Value(b)); }
    static void Free(const CBalBSTOpt& owner, uint64_t key)
    {
        if (key && !owner.InBlock(reinterpret_cast<void*>(key)))
            FreeBuffer(reinterpret_cast<void*>(key));
    }
    static uint64_t Copy(uint64_t key) { return reinterpret_cast<uint64_t>(DuplicateBuffer(reinterpret_cast<void*>(key), 8)); }
    static bool Copied(uint64_t key) { return key != 0; }
    static void Write(TreeBodyWriter& writer, uint64_t key) { writer.Append(reinterpret_cast<void*>(key), 8); }
    static bool Parse(TreeBodyReader& reader, uint64_t& key)
    {
        uint8_t* where = nullptr;
        if (!reader.Take(8, where))
            return false;
        key = reinterpret_cast<uint64_t>(where);
        return true;
    }
    // A key of a time value on the heap, for the tree to own.
    static uint64_t Make(uint64_t value) { return Copy(reinterpret_cast<uint64_t>(&value)); }
    struct Held {
        explicit Held(uint64_t key) : value(Value(key)) {}
        uint64_t Key() const { return reinterpret_cast<uint64_t>(&value); }
        uint64_t value;
    };
};

struct TextKey {
    static const wchar_t* Text(uint64_t key) { return reinterpret_cast<const wchar_t*>(key); }
    static int Compare(uint64_t a, uint64_t b)
    {
        for (const wchar_t *x = Text(a), *y = Text(b);; ++x, ++y) {
            const uint16_t u = static_cast<uint16_t>(*x), v = static_cast<uint16_t>(*y);
            if (u != v)
                return u < v ? 1 : 2;
            if (!u)
                return 0;
        }
    }
    static void Free(const CBalBSTOpt& owner, uint64_t key) { TimeKey::Free(owner, key); }
    static uint64_t Copy(uint64_t key) { return reinterpret_cast<uint64_t>(DuplicateString(Text(key))); }
    static bool Copied(uint64_t key) { return key != 0; }
    static void Write(TreeBodyWriter& writer, uint64_t key) { writer.AppendText(Text(key)); }
    static bool Parse(TreeBodyReader& reader, uint64_t& key)
    {
        wchar_t* where = nullptr;
        if (!reader.TakeText(where))
            return false;
        key = reinterpret_cast<uint64_t>(where);
        return true;
    }
    static uint64_t Make(const wchar_t* text) { return reinterpret_cast<uint64_t>(DuplicateString(text)); }
    struct Held {
        explicit Held(uint64_t key) : text(Text(key)) {}
        uint64_t Key() const { return reinterpret_cast<uint64_t>(text.c_str()); }
        std::wstring text;
    };
};

// One nested level: keys of Key, each entry's data the root of an Inner tree.
template <class Key, class Inner>
class NestedHistoryTree : public CBalBSTOpt {
public:
    using CBalBSTOpt::CBalBSTOpt;
    ~NestedHistoryTree() override { RemoveAll(); }

    int Compare(uint64_t a, uint64_t b) const override { return Key::Compare(a, b); }
    void FreeKey(uint64_t key) override { Key::Free(*this, key); }
    void FreeData(void* data) override
    {
        if (!data)
            return;
        Inner view(false);
        view.AttachView(static_cast<TreeNode*>(data), *this);
        view.RemoveAll();
    }

    bool Balance() override
    {
        CBalBSTOpt::Balance();
        ForEachInOrder(m_root, [&](TreeNode* node) {
            Inner view(true);
            view.AttachView(static_cast<TreeNode*>(node->data), *this);
            view.Balance();
            node->data = view.Root();
        });
        return true;
    }

    bool AppendTree(CBalBSTOpt& other) override
    {
        ForEachInOrder(other.Root(), [&](TreeNode* theirs) {
            Inner their(true);
            their.AttachView(static_cast<TreeNode*>(theirs->data), other);
            if (FindNode(theirs->key)) {
                TreeNode* mine = m_found;
                Inner view(true);
                view.AttachView(static_cast<TreeNode*>(mine->data), *this);
                view.AppendTree(their);
                mine->data = view.Root();
                return;
            }
            Inner copy(false);
            copy.AppendTree(their);
            const uint64_t key = Key::Copy(theirs->key);
            if (copy.Root() && Key::Copied(key) && AddNode(key, copy.Root())) {
                copy.Detach();
                return;
            }
            Key::Free(*this, key);
        });
        return true;
    }

    bool DeleteTree(CBalBSTOpt& other) override
    {
        ForEachInOrder(other.Root(), [&](TreeNode* theirs) {
            if (!FindNode(theirs->key))
                return;
            TreeNode* mine = m_found;
            Inner their(true), view(true);
            their.AttachView(static_cast<TreeNode*>(theirs->data), other);
            view.AttachView(static_cast<TreeNode*>(mine->data), *this);
            view.DeleteTree(their);
            mine->data = view.Root();
            if (!mine->data)
                DeleteNode(mine->key);
            SetModified();
        });
        return true;
    }

    bool Search(CBalBSTOpt& other, bool present) override
    {
        bool result = true;
        ForEachInOrder(other.Root(), [&](TreeNode* theirs) {
            if (!result)
                return;
            if (!FindNode(theirs->key)) {
                result = !present;
                return;
            }
            Inner their(true), view(true);
            their.AttachView(static_cast<TreeNode*>(theirs->data), other);
            view.AttachView(static_cast<TreeNode*>(m_found->data), *this);
            result = view.Search(their, present);
        });
        return result;
    }

    bool Load(const wchar_t* name, bool checkVersion) override
    {
        return LoadIntoTree(*this, name, {kFoundItemTreeVersion, checkVersion, true}, ParseList);
    }
    // Load, saying where it ended.
    TreeLoad LoadFrom(const wchar_t* name, bool checkVersion)
    {
        TreeLoad outcome = TreeLoad::Missing;
        LoadIntoTree(*this, name, {kFoundItemTreeVersion, checkVersion, true}, ParseList, &outcome);
        return outcome;
    }

    bool Save(const wchar_t* name, bool scramble) override
    {
        return SaveTreeFile(name, kFoundItemTreeVersion, scramble,
                            [&](TreeBodyWriter& writer, uint64_t& count) { WriteList(writer, m_root, count); });
    }

    // Merges this tree into the file as AppendTree into its loaded tree and a
    // Save would, without loading it: the file's entries pass through one at a
    // time. A missing or damaged file (moved aside) gets this tree alone; one
    // that cannot be read is left as it is (Unreadable). saved, when given,
    // tells whether the new file was written.
    TreeLoad MergeIntoFile(const wchar_t* name, bool checkVersion, bool scramble, bool* saved = nullptr)
    {
        return MergeIntoTreeFile(
            name, {kFoundItemTreeVersion, checkVersion, true}, scramble,
            [&](TreeBodyReader* old, TreeBodyWriter& writer, uint64_t& count, uint64_t& read) {
                return MergeList(old, writer, m_root, count, read);
            },
            saved);
    }

    // The nested tree of a key as a view (empty when the key is missing).
    bool OpenNested(uint64_t key, Inner& view)
    {
        void* data = nullptr;
        if (!FindNode(key, &data))
            return false;
        view.AttachView(static_cast<TreeNode*>(data), *this);
        return true;
    }

    static bool ParseList(TreeBodyReader& reader, TreeNodeArea& nodes, TreeNode*& root)
    {
        return ParseNodeList(reader, nodes, root, [&](TreeNode& node) {
            TreeNode* nested = nullptr;
            if (!Key::Parse(reader, node.key) || !Inner::ParseList(reader, nodes, nested))
                return false;
            node.data = nested;
            return true;
        });
    }

    // The list at reader (none: an empty one) written with the entries of the
    // tree at root merged in: an entry whose key the reader's list holds
    // merges one level down. read counts the reader's entries, all levels.
    static bool MergeList(TreeBodyReader* reader, TreeBodyWriter& writer, TreeNode* root, uint64_t& count,
                          uint64_t& read)
    {
        return MergeNodeList(
            reader, writer, root, count, Key::Compare,
            [&](auto place) {
                uint64_t parsed = 0;
                if (!Key::Parse(*reader, parsed))
                    return false;
                const typename Key::Held key(parsed);
                ++read;
                TreeNode* same = place(key.Key());
                Key::Write(writer, key.Key());
                return Inner::MergeList(reader, writer, same ? static_cast<TreeNode*>(same->data) : nullptr, count,
                                        read);
            },
            [&](TreeNode* node) {
                Key::Write(writer, node->key);
                Inner::WriteList(writer, static_cast<TreeNode*>(node->data), count);
            });
    }

    static void WriteList(TreeBodyWriter& writer, TreeNode* root, uint64_t& count)
    {
        const uint64_t place = writer.BeginList();
        uint32_t entries = 0;
        ForEachInOrder(root, [&](TreeNode* node) {
            Key::Write(writer, node->key);
            Inner::WriteList(writer, static_cast<TreeNode*>(node->data), count);
            ++entries;
            ++count;
        });
        writer.EndList(place, entries);
    }
};

class CUU2Info : public NestedHistoryTree<NumberKey, CU2Info> {
public:
    using NestedHistoryTree::NestedHistoryTree;
};

class CUUU2Info : public NestedHistoryTree<TimeKey, CUU2Info> {
public:
    using NestedHistoryTree::NestedHistoryTree;
};

class CSUUU2Info : public NestedHistoryTree<TextKey, CUUU2Info> {
public:
    using NestedHistoryTree::NestedHistoryTree;
};

} // namespace suite
