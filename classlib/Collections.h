// The class library's collections: arrays, doubly linked lists and hash maps,
// walked with POSITION values (null ends a walk).
#pragma once
#include "classlib/String.h"
#include <stdexcept>
#include <utility>
#include <vector>

// CArray<TYPE, ARG_TYPE>: a growable array; indices are 0-based ints.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    // -1 for an empty array, so a loop up to and including it does not run.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // Growing adds value-initialised items (0, null, empty text), shrinking drops the last ones,
    // and a negative size counts as 0. growBy has no effect.
    void SetSize(INT_PTR size, INT_PTR growBy = -1) { m_items.resize(static_cast<size_t>(size < 0 ? 0 : size)); }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    // The accessors check the index through at: a negative one turns into a huge size_t and throws
    // std::out_of_range like one past the end.
    const TYPE& GetAt(INT_PTR index) const { return m_items.at(static_cast<size_t>(index)); }
    TYPE& GetAt(INT_PTR index) { return m_items.at(static_cast<size_t>(index)); }
    void SetAt(INT_PTR index, ARG_TYPE item) { m_items.at(static_cast<size_t>(index)) = item; }
    TYPE& ElementAt(INT_PTR index) { return m_items.at(static_cast<size_t>(index)); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    // Sets the item at index, growing the array when needed.
    void SetAtGrow(INT_PTR index, ARG_TYPE item)
    {
        // With 3 items, index 6 makes the size 7 and leaves items 3 to 5 value-initialised. A
        // negative index skips the growth and throws in SetAt.
        if (index >= GetSize())
            SetSize(index + 1);
        SetAt(index, item);
    }
    INT_PTR Add(ARG_TYPE item)
    {
        m_items.push_back(item);
        return GetUpperBound();
    }
    INT_PTR Append(const CArray& other)
    {
        INT_PTR first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArray& other) { m_items = other.m_items; }
    void InsertAt(INT_PTR index, ARG_TYPE item, INT_PTR count = 1)
    {
        // An index past the end is first padded up to: inserting at 5 into 2 items fills 2 to 4
        // with default items. An index equal to the size appends.
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), item);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        // erase does not check its iterators, so the range is checked here first. A count of 0
        // removes nothing.
        if (index < 0 || count < 0 || index + count > GetSize())
            throw std::out_of_range("CArray::RemoveAt");
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<TYPE> m_items;
};

class CStringArray : public CArray<CString, const CString&> {};
class CPtrArray : public CArray<void*, void*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CByteArray : public CArray<BYTE, BYTE> {};

// CList<TYPE, ARG_TYPE>: a doubly linked list; a POSITION names one node.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
    // Deriving from __POSITION lets a node's address be handed out as a POSITION and cast back
    // without a lookup.
    struct Node : __POSITION {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Checked turns the null head or tail of an empty list into an exception.
    TYPE& GetHead() { return Checked(m_head)->data; }
    const TYPE& GetHead() const { return Checked(m_head)->data; }
    TYPE& GetTail() { return Checked(m_tail)->data; }
    const TYPE& GetTail() const { return Checked(m_tail)->data; }

    POSITION AddHead(ARG_TYPE item) { return InsertNode(nullptr, m_head, item); }
    POSITION AddTail(ARG_TYPE item) { return InsertNode(m_tail, nullptr, item); }
    void AddTail(const CList& other)
    {
        for (Node* node = other.m_head; node; node = node->next)
            AddTail(node->data);
    }
    TYPE RemoveHead()
    {
        TYPE item = Checked(m_head)->data;
        FreeNode(m_head);
        return item;
    }
    TYPE RemoveTail()
    {
        TYPE item = Checked(m_tail)->data;
        FreeNode(m_tail);
        return item;
    }
    void RemoveAll()
    {
        while (m_head)
            FreeNode(m_head);
    }

    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    // The item at pos; pos moves to the next (or previous) node.
    TYPE& GetNext(POSITION& pos)
    {
        // pos moves on before the item is returned, so a caller that kept the old position may
        // remove that node and still go on walking.
        Node* node = Checked(pos);
        pos = node->next;
        return node->data;
    }
    const TYPE& GetNext(POSITION& pos) const
    {
        Node* node = Checked(pos);
        pos = node->next;
        return node->data;
    }
    TYPE& GetPrev(POSITION& pos)
    {
        Node* node = Checked(pos);
        pos = node->prev;
        return node->data;
    }
    TYPE& GetAt(POSITION pos) { return Checked(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return Checked(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE item) { Checked(pos)->data = item; }
    void RemoveAt(POSITION pos) { FreeNode(Checked(pos)); }
    POSITION InsertBefore(POSITION pos, ARG_TYPE item)
    {
        // Without a position the item goes to the front; InsertAfter puts it at the end.
        if (!pos)
            return AddHead(item);
        Node* node = Checked(pos);
        return InsertNode(node->prev, node, item);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE item)
    {
        if (!pos)
            return AddTail(item);
        Node* node = Checked(pos);
        return InsertNode(node, node->next, item);
    }
    // The first node after startAfter (or from the head) holding an equal item.
    POSITION Find(ARG_TYPE item, POSITION startAfter = nullptr) const
    {
        // startAfter itself is left out, so passing the last result finds the next equal item.
        for (Node* node = startAfter ? Checked(startAfter)->next : m_head; node; node = node->next)
            if (node->data == item)
                return node;
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* node = m_head;
        while (index-- > 0)
            node = node->next;
        return node;
    }

private:
    static Node* Checked(POSITION pos)
    {
        // Null is the one value that can be recognised; any other must name a node still in this
        // list.
        if (!pos)
            throw std::invalid_argument("CList: null POSITION");
        return static_cast<Node*>(pos);
    }
    POSITION InsertNode(Node* prev, Node* next, ARG_TYPE item)
    {
        // A null prev makes the node the head and a null next makes it the tail; in an empty list
        // both hold, so it becomes both.
        Node* node = new Node{{}, next, prev, item};
        (prev ? prev->next : m_head) = node;
        (next ? next->prev : m_tail) = node;
        ++m_count;
        return node;
    }
    // node is passed by value, so FreeNode(m_head) still deletes the old head after m_head has
    // moved to the next node. The neighbours are joined first, as the links are read from the
    // node.
    void FreeNode(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        delete node;
        --m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

class CStringList : public CList<CString, const CString&> {};
class CPtrList : public CList<void*, void*> {};

// Hash values of map keys. Numbers are shifted right by four, texts hashed
// character by character (h = h * 33 + c), case-sensitive.
inline UINT HashKey(UINT_PTR key) { return static_cast<UINT>(key >> 4); }
inline UINT HashKey(LPCWSTR key)
{
    // Null and empty text both give 0, and the hash wraps at 32 bits. The text ab gives 97 * 33 +
    // 98 = 3299, which is bucket 1 of 17.
    UINT hash = 0;
    for (; key && *key; ++key)
        hash = (hash << 5) + hash + static_cast<UINT>(*key);
    return hash;
}

// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: a chained hash table.
//
// The walk order is part of what files written from a map look like, so it is
// fixed: buckets from 0 upward, and inside a bucket the most recently added
// key first. A key's bucket is HashKey(key) modulo the table size (17 unless
// InitHashTable chose another before the first entry). The block size is the
// class library's allocation granularity and does not change the order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
    // The full hash is kept so that a walk can find the entry's bucket without hashing the key
    // again.
    struct Assoc : __POSITION {
        Assoc* next;
        UINT hash;
        KEY key;
        VALUE value;
    };

public:
    static constexpr UINT kDefaultHashTableSize = 17;

    explicit CMap(INT_PTR blockSize = 10) : m_blockSize(blockSize) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return m_tableSize; }
    void InitHashTable(UINT size, BOOL allocNow = TRUE)
    {
        // Entries are placed by the current table size, so it changes only while the map is empty.
        // Old buckets go too, since they may remain after the last key was removed; the first new
        // entry allocates them at the new size.
        if (m_count == 0 && size > 0) {
            m_buckets.clear();
            m_tableSize = size;
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        // A missing key leaves value untouched and, unlike operator[], adds nothing.
        if (const Assoc* assoc = Find(key)) {
            value = assoc->value;
            return TRUE;
        }
        return FALSE;
    }
    VALUE& operator[](ARG_KEY key) { return FindOrAdd(key)->value; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { FindOrAdd(key)->value = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        UINT hash = HashKey(key);
        // link points at the pointer that leads to the entry, the bucket head or the previous
        // entry's next, so both are unlinked the same way.
        for (Assoc** link = &m_buckets[hash % m_tableSize]; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (Assoc*& head : m_buckets) {
            while (head) {
                Assoc* gone = head;
                head = head->next;
                delete gone;
            }
        }
        m_buckets.clear();
        m_count = 0;
    }

    // A marker, not an entry: GetNextAssoc looks up the first entry when it is called.
    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : BEFORE_START_POSITION; }
    // Gives the entry at pos and moves pos to the next entry (null at the end).
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        const Assoc* assoc = pos == BEFORE_START_POSITION ? FirstFrom(0) : static_cast<const Assoc*>(pos);
        if (!assoc)
            throw std::invalid_argument("CMap: null POSITION");
        key = assoc->key;
        value = assoc->value;
        // The rest of the chain comes first, then the next filled bucket: from bucket 1 the search
        // goes on at 2, from 16 of 17 it finds none and pos becomes null. As pos already names the
        // next entry, the one just given may be removed during the walk.
        const Assoc* next = assoc->next ? assoc->next : FirstFrom(assoc->hash % m_tableSize + 1);
        pos = const_cast<Assoc*>(next);
    }

private:
    const Assoc* FirstFrom(UINT bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket];
        return nullptr;
    }
    const Assoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty())
            return nullptr;
        for (const Assoc* assoc = m_buckets[HashKey(key) % m_tableSize]; assoc; assoc = assoc->next)
            if (assoc->key == key)
                return assoc;
        return nullptr;
    }
    Assoc* FindOrAdd(ARG_KEY key)
    {
        if (const Assoc* found = Find(key))
            return const_cast<Assoc*>(found);
        if (m_buckets.empty())
            m_buckets.assign(m_tableSize, nullptr);
        UINT hash = HashKey(key);
        Assoc*& head = m_buckets[hash % m_tableSize];
        // Put at the head of its chain, which gives the newest-first order of the walk. VALUE()
        // makes operator[] on a new key start from 0, null or empty.
        head = new Assoc{{}, head, hash, KEY(key), VALUE()};
        ++m_count;
        return head;
    }

    // Either empty or exactly m_tableSize long; each slot heads a chain that the map owns.
    std::vector<Assoc*> m_buckets;
    UINT m_tableSize = kDefaultHashTableSize;
    INT_PTR m_count = 0;
    INT_PTR m_blockSize;
};

// Keys come in as LPCWSTR, which picks the text hash: the bucket depends on the characters and not
// on the address.
class CMapStringToString : public CMap<CString, LPCWSTR, CString, LPCWSTR> {
public:
    explicit CMapStringToString(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToPtr : public CMap<CString, LPCWSTR, void*, void*> {
public:
    explicit CMapStringToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
