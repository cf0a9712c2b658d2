/*
 * Keeps binary search trees whose nodes are either single heap allocations, made by AddNode, or
 * parts of one block read from a file. CS2UA uses text as the key and CU2SA as the data; each
 * supplies the comparison and the freeing for its side. In a file the links are positions, which
 * LoadNodes verifies before it turns them into pointers. AddNode leaves the tree's shape alone, so
 * balancing is a separate call, which CS2UA::Load makes after reading.
 */
#include "schedscan/ThreatStore.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/TreeFile.h"
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace schedscan {

namespace {

// The copy includes the terminator and comes from the process heap, because FreeKey and FreeData
// release it there. Null when the allocation fails.
char* CopyText(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

const char* TextOf(uint64_t address) { return reinterpret_cast<const char*>(address); }

// Makes count left rotations along the right chain below root.
void Compress(BstNode* root, size_t count)
{
    // Each round lifts the second node of a pair above the first: the chain 1-2-3-4-5 with count 2
    // becomes 2-4-5, with 1 left of 2 and 3 left of 4. The chain must hold at least twice count
    // nodes, since the links are followed without a null test.
    BstNode* scanner = root;
    for (size_t i = 0; i < count; ++i) {
        BstNode* child = scanner->right;
        scanner->right = child->right;
        scanner = scanner->right;
        child->right = scanner->left;
        scanner->left = child;
    }
}

// The nodes in pre-order: root, left subtree, right subtree.
std::vector<BstNode*> PreOrder(BstNode* root)
{
    // An explicit stack replaces recursion, so a tree that has degenerated into a long chain
    // cannot exhaust the call stack.
    std::vector<BstNode*> order, pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        BstNode* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        // Pushed before the left child, so that the left subtree is popped and visited first.
        if (node->right)
            pending.push_back(node->right);
        if (node->left)
            pending.push_back(node->left);
    }
    return order;
}

void SetParents(BstNode* root)
{
    if (root)
        root->parent = nullptr;
    for (BstNode* node : PreOrder(root)) {
        if (node->left)
            node->left->parent = node;
        if (node->right)
            node->right->parent = node;
    }
}

void Append(std::string& bytes, uint64_t value) { bytes.append(reinterpret_cast<const char*>(&value), 8); }

} // namespace

CBalBST::~CBalBST() = default;

bool CBalBST::AddNode(uint64_t key, uint64_t data)
{
    BstNode* parent = nullptr;
    // Points at the link to fill rather than at a node, so an empty tree needs no special case:
    // the new node then goes straight into m_root.
    BstNode** link = &m_root;
    while (*link) {
        // Compare returns 0 for equal, 1 when the first key sorts before the second and 2 when it
        // sorts after; 1 leads left.
        const int order = Compare(key, (*link)->key);
        // A duplicate leaves the tree and the stored data unchanged. On a false result the caller
        // still owns key and data, which is why both Add methods free their copy.
        if (order == 0)
            return false;
        parent = *link;
        link = order == 1 ? &(*link)->left : &(*link)->right;
    }
    auto node = static_cast<BstNode*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BstNode)));
    if (!node)
        return false;
    node->key = key;
    node->data = data;
    node->parent = parent;
    *link = node;
    m_balanced = false;
    m_changed = true;
    return true;
}

const BstNode* CBalBST::Find(uint64_t key) const
{
    const BstNode* node = m_root;
    while (node) {
        const int order = Compare(key, node->key);
        if (order == 0)
            return node;
        node = order == 1 ? node->left : node->right;
    }
    return nullptr;
}

// Walks the whole tree on each call; no running count is kept.
size_t CBalBST::Count() const { return PreOrder(m_root).size(); }

bool CBalBST::Balance()
{
    // A dummy root whose right link holds the tree, so rotations at the real root need no special
    // case. The first loop rotates each left child upwards until the nodes form one sorted chain
    // of right links, counting them on the way.
    BstNode top{};
    top.right = m_root;
    BstNode* tail = &top;
    BstNode* rest = m_root;
    size_t count = 0;
    while (rest) {
        if (!rest->left) {
            tail = rest;
            rest = rest->right;
            ++count;
        } else {
            BstNode* turned = rest->left;
            rest->left = turned->right;
            turned->right = rest;
            rest = turned;
            tail->right = turned;
        }
    }
    // Finds the largest number of the form 2^k - 1 that is not above count. For 10 nodes it is 7:
    // the first Compress makes 3 rotations and leaves a chain of 7, then passes of 3 and 1 fold
    // that into a balanced tree.
    size_t complete = 1;
    while (complete * 2 + 1 <= count)
        complete = complete * 2 + 1;
    if (count) {
        Compress(&top, count - complete);
        for (size_t pass = complete / 2; pass >= 1; pass /= 2)
            Compress(&top, pass);
    }
    m_root = top.right;
    // The rotations move child links without touching parent links, so these are rebuilt from the
    // finished tree.
    SetParents(m_root);
    m_balanced = true;
    // SaveNodes writes the tree's shape too, so a balanced tree counts as changed although its
    // entries are the same.
    m_changed = true;
    return true;
}

bool CBalBST::RemoveAll()
{
    // A shallow tree frees neither nodes, texts nor block here; it just forgets its pointers.
    if (!m_shallow) {
        std::vector<BstNode*> order = PreOrder(m_root);
        // Children before their parents.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            BstNode* node = *it;
            // Reversed pre-order reaches a node before its parent, so the parent is still
            // allocated when its link is cleared.
            if (node->parent)
                (node->parent->left == node ? node->parent->left : node->parent->right) = nullptr;
            FreeKey(node->key);
            FreeData(node->data);
            // A node inside the loaded block is no allocation of its own and goes with the block,
            // which is freed last because its nodes are read until then.
            if (!InBlock(reinterpret_cast<uint64_t>(node)))
                HeapFree(GetProcessHeap(), 0, node);
        }
        if (m_block)
            HeapFree(GetProcessHeap(), 0, m_block);
    }
    m_root = m_cursor = nullptr;
    m_block = nullptr;
    m_blockSize = 0;
    m_readFromFile = false;
    m_balanced = false;
    m_changed = true;
    return true;
}

bool CBalBST::SaveNodes(const wchar_t* name, bool scramble, bool textIsKey)
{
    std::wstring path;
    if (!suite::ResolveTreeFilePath(name, path))
        return false;
    const std::vector<BstNode*> order = PreOrder(m_root);
    // Positions count from the start of the file, so the first record sits at 48, behind the
    // header, and 0 can stand for no link. A first text "abc" takes 4 bytes and puts the second
    // record at 48 + 48 + 4 = 100. All positions are fixed before writing because a record names
    // children that come later.
    uint64_t position = 48;
    for (BstNode* node : order) {
        node->scratch = position;
        position += 48 + std::strlen(TextOf(textIsKey ? node->key : node->data)) + 1;
    }
    std::string bytes(48, '\0');
    for (BstNode* node : order) {
        const uint64_t at = node->scratch;
        if (textIsKey) {
            Append(bytes, at + 48);
            Append(bytes, node->data);
        } else {
            Append(bytes, node->key);
            Append(bytes, at + 48);
        }
        Append(bytes, at);
        Append(bytes, node->left ? node->left->scratch : 0);
        Append(bytes, node->right ? node->right->scratch : 0);
        Append(bytes, node->parent ? node->parent->scratch : 0);
        const char* text = TextOf(textIsKey ? node->key : node->data);
        bytes.append(text, std::strlen(text) + 1);
    }
    // The header stays plain, since LoadNodes tests it before it reads the body.
    if (scramble)
        suite::ScrambleBuffer(reinterpret_cast<uint8_t*>(&bytes[48]), bytes.size() - 48);
    std::memcpy(&bytes[0], kThreatTreeVersion, 24);
    // The total size exposes a truncated file, and the checksum ties the file to its resolved
    // path: under a path with another checksum LoadNodes refuses it.
    const uint64_t header[3] = {bytes.size(), suite::GetNameCrc64(path.c_str()), 0};
    std::memcpy(&bytes[24], header, 24);

    // CREATE_ALWAYS empties an existing file at once, so after a failed write the previous
    // contents are gone as well.
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    const bool saved = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    // Closed before a failed file is deleted.
    file.Close();
    if (!saved) {
        DeleteFileW(path.c_str());
        AddLogEntry(L"Error in saving: %s.File Deleted", path.c_str());
        return false;
    }
    m_changed = false;
    return true;
}

bool CBalBST::LoadNodes(const wchar_t* name, bool checkVersion, bool textIsKey, bool logEveryFailure)
{
    std::wstring path;
    if (!suite::ResolveTreeFilePath(name, path))
        return false;
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return false;
    auto refuse = [&](bool logged) {
        if (logged)
            AddLogEntry(L"Error in loading: %s.File Deleted", path.c_str());
        return false;
    };
    LARGE_INTEGER size{};
    char header[48] = {};
    DWORD got = 0;
    const bool headerRead = GetFileSizeEx(file.Get(), &size) && size.QuadPart >= 48 &&
                            ReadFile(file.Get(), header, 48, &got, nullptr) && got == 48;
    uint64_t fields[3] = {};
    std::memcpy(fields, header + 24, 24);
    if (!headerRead || (checkVersion && std::memcmp(header, kThreatTreeVersion, 24) != 0) ||
        fields[0] != static_cast<uint64_t>(size.QuadPart) || fields[1] != suite::GetNameCrc64(path.c_str()) ||
        fields[2] != 0 || size.QuadPart > 0x7FFFFFFF)
        return refuse(logEveryFailure);
    // A refused header leaves the current tree untouched; from here on a failure leaves the tree
    // empty.
    RemoveAll();
    const size_t bodySize = static_cast<size_t>(size.QuadPart - 48);
    // A header alone is a valid file: it is what SaveNodes writes for an empty tree.
    if (!bodySize) {
        m_changed = false;
        return true;
    }
    auto block = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, bodySize));
    const bool bodyRead =
        block && ReadFile(file.Get(), block, static_cast<DWORD>(bodySize), &got, nullptr) && got == bodySize;
    file.Close();
    if (!bodyRead) {
        if (block)
            HeapFree(GetProcessHeap(), 0, block);
        return refuse(logEveryFailure);
    }
    suite::ScrambleBuffer(block, bodySize);

    // Every record: 48 fixed bytes, then its text with its NUL inside the body.
    std::vector<size_t> records;
    bool valid = true;
    for (size_t at = 0; at < bodySize && valid;) {
        // Strictly less, because at least the terminator must follow the 48 fixed bytes. A record
        // with the text "abc" moves at on by 52.
        valid = at + 48 < bodySize;
        const void* end = valid ? std::memchr(block + at + 48, 0, bodySize - at - 48) : nullptr;
        valid = valid && end;
        if (valid) {
            records.push_back(at);
            at = static_cast<const uint8_t*>(end) - block + 1;
        }
    }
    // The stored links include the header, so the record at body offset 0 is known by position 48.
    const std::set<uint64_t> starts = [&] {
        std::set<uint64_t> s;
        for (size_t at : records)
            s.insert(at + 48);
        return s;
    }();
    // Holds the records that are already some node's child. As none may be linked twice and the
    // first not at all, a walk from the root cannot loop.
    std::set<uint64_t> linked;
    for (size_t at : records) {
        if (!valid)
            break;
        auto node = reinterpret_cast<BstNode*>(block + at);
        uint64_t& text = textIsKey ? node->key : node->data;
        // The text must start right behind its own record: position 96 for the first one.
        valid = text == at + 48 + 48;
        for (BstNode** child : {&node->left, &node->right}) {
            const uint64_t position = reinterpret_cast<uint64_t>(*child);
            if (!position)
                continue;
            // A child is a record of the body other than the first, linked once, whose parent is this one.
            const bool known = starts.count(position) && position != 48 && linked.insert(position).second;
            const auto target = known ? reinterpret_cast<BstNode*>(block + position - 48) : nullptr;
            // known is tested before target is read, because target is null for a position at
            // which no record starts.
            valid = valid && known && reinterpret_cast<uint64_t>(target->parent) == at + 48;
        }
        const uint64_t parent = reinterpret_cast<uint64_t>(node->parent);
        // A later record may have parent 0 if no record links to it, since the child test demands
        // a matching parent; the root then does not reach it.
        valid = valid && (at == 0 ? parent == 0 : parent == 0 || starts.count(parent));
    }
    if (!valid) {
        HeapFree(GetProcessHeap(), 0, block);
        return refuse(true);
    }
    // Positions and pointers share the same fields, so the conversion waits until the whole body
    // has passed. Position 96 becomes block + 48.
    for (size_t at : records) {
        auto node = reinterpret_cast<BstNode*>(block + at);
        uint64_t& text = textIsKey ? node->key : node->data;
        text = reinterpret_cast<uint64_t>(block + text - 48);
        for (BstNode** link : {&node->left, &node->right, &node->parent})
            if (*link)
                *link = reinterpret_cast<BstNode*>(block + reinterpret_cast<uint64_t>(*link) - 48);
    }
    m_block = block;
    m_blockSize = bodySize;
    m_readFromFile = true;
    // SaveNodes writes in pre-order, so the first record is the root.
    m_root = reinterpret_cast<BstNode*>(block);
    m_changed = false;
    return true;
}

bool CS2UA::Load(const wchar_t* path, bool checkVersion)
{
    if (!LoadNodes(path, checkVersion, true, false))
        return false;
    return Balance();
}

bool CS2UA::Save(const wchar_t* path, bool scramble) { return SaveNodes(path, scramble, true); }

int CS2UA::Compare(uint64_t a, uint64_t b) const
{
    // Bytes compare as signed, so values from 0x80 up sort before ASCII; "a" sorts before "ab"
    // because its terminator is smaller. A saved tree's shape depends on this order, and with
    // another one lookups in existing files would go astray.
    const signed char* x = reinterpret_cast<const signed char*>(a);
    const signed char* y = reinterpret_cast<const signed char*>(b);
    while (*x && *x == *y)
        ++x, ++y;
    return *x == *y ? 0 : (*x < *y ? 1 : 2);
}

void CS2UA::FreeKey(uint64_t key)
{
    // A key inside the block belongs to the loaded file and is released with it.
    if (key && !InBlock(key))
        HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(key));
}

bool CS2UA::Add(const char* key, uint32_t value)
{
    char* copy = CopyText(key);
    if (!copy)
        return false;
    if (AddNode(reinterpret_cast<uint64_t>(copy), value))
        return true;
    HeapFree(GetProcessHeap(), 0, copy);
    return false;
}

bool CS2UA::Find(const char* key, uint32_t& value) const
{
    // The tree compares keys through their addresses, so the caller's string serves without a
    // copy. value stays untouched when the key is missing.
    const BstNode* node = CBalBST::Find(reinterpret_cast<uint64_t>(key));
    if (node)
        value = static_cast<uint32_t>(node->data);
    return node != nullptr;
}

// Keeps the shape the tree was saved in and, unlike CS2UA::Load, has a refused header or an
// unreadable body logged as well.
bool CU2SA::Load(const wchar_t* path, bool checkVersion) { return LoadNodes(path, checkVersion, false, true); }

bool CU2SA::Save(const wchar_t* path, bool scramble) { return SaveNodes(path, scramble, false); }

int CU2SA::Compare(uint64_t a, uint64_t b) const
{
    return a == b ? 0 : (a < b ? 1 : 2);
}

void CU2SA::FreeData(uint64_t data)
{
    if (data && !InBlock(data))
        HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(data));
}

bool CU2SA::Add(uint32_t key, const char* text)
{
    char* copy = CopyText(text);
    if (!copy)
        return false;
    if (AddNode(key, reinterpret_cast<uint64_t>(copy)))
        return true;
    HeapFree(GetProcessHeap(), 0, copy);
    return false;
}

// The returned text belongs to the tree and is gone after RemoveAll, which a successful load also
// runs; null when the key is missing.
const char* CU2SA::Find(uint32_t key) const
{
    const BstNode* node = CBalBST::Find(key);
    return node ? TextOf(node->data) : nullptr;
}

CThreatInfo::CThreatInfo() : m_records(4, 4, suite::CBufferToStructure::KeyOrder::DoubleWord) {}

CThreatInfo::~CThreatInfo() { CleanUp(); }

void CThreatInfo::CleanUp()
{
    // Closed before the deletion, since an open handle can keep Windows from removing the file.
    m_file.Close();
    if (m_workingFile[0])
        DeleteFileW(m_workingFile);
    // An empty name makes a repeated CleanUp, such as the destructor's, skip the deletion.
    m_workingFile[0] = 0;
    m_names.RemoveAll();
    m_ids.RemoveAll();
    m_records.RemoveAll();
    m_counters[0] = m_counters[1] = 0;
}

} // namespace schedscan
