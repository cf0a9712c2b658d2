#include "suite/foundation/TreeFile.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/files/FileReplace.h"
#include "foundation/handles/KernelHandle.h"
#include <windows.h>
#include <cstring>
#include <cwchar>

namespace suite {

namespace {

constexpr uint64_t kCrc64Polynomial = 0x42F0E1EBA9EA3693ull;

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

uint64_t KeystreamWord(uint64_t index)
{
    uint64_t z = kScrambleKey + index * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

uint64_t Crc64(const uint8_t* bytes, size_t size, uint64_t crc)
{
    const uint64_t* table = Crc64Table();
    for (size_t i = 0; i < size; ++i)
        crc = table[((crc >> 56) ^ bytes[i]) & 0xFF] ^ (crc << 8);
    return crc;
}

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

bool ScrambleBuffer(uint8_t* buffer, size_t length)
{
    if (!buffer)
        return false;
    for (size_t i = 0; i < length; ++i)
        buffer[i] ^= static_cast<uint8_t>(KeystreamWord(i / 8) >> (8 * (i % 8)));
    return true;
}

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
    const DWORD got = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (!got || got >= MAX_PATH)
        return false;
    std::wstring folder(program);
    folder.erase(folder.rfind(L'\\') + 1);
    if (folder.size() - 1 + length + 6 >= MAX_PATH)
        return false;
    path = folder + L"Data\\" + name;
    return true;
}

bool TreeBodyReader::Read(void* out, size_t size)
{
    uint8_t* where;
    if (!Take(size, where))
        return false;
    std::memcpy(out, where, size);
    return true;
}

bool TreeBodyReader::Take(size_t size, uint8_t*& where)
{
    if (size > m_size - m_pos)
        return false;
    where = m_body + m_pos;
    m_pos += size;
    return true;
}

bool TreeBodyReader::TakeText(wchar_t*& where)
{
    for (size_t end = m_pos; m_size - end >= 2; end += 2) {
        if (m_body[end] == 0 && m_body[end + 1] == 0) {
            where = reinterpret_cast<wchar_t*>(m_body + m_pos);
            m_pos = end + 2;
            return true;
        }
    }
    return false;
}

void TreeBodyWriter::AppendText(const wchar_t* text)
{
    Append(text, (std::wcslen(text) + 1) * sizeof(wchar_t));
}

size_t TreeBodyWriter::BeginList()
{
    const size_t place = m_bytes.size();
    m_bytes.append(4, '\0');
    return place;
}

void TreeBodyWriter::EndList(size_t place, uint32_t count)
{
    std::memcpy(&m_bytes[place], &count, 4);
}

namespace {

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
        KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return TreeLoad::Missing;
            AddLogEntry(L"Error in loading: %s.File in use, kept", path.c_str());
            return TreeLoad::Unreadable;
        }
        BalBSTFileHeader header{};
        LARGE_INTEGER size{};
        const bool sized = GetFileSizeEx(file.Get(), &size) != FALSE;
        const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
        const uint64_t bodySize = fileSize > 48 ? fileSize - 48 : 0;
        if (sized && fileSize >= 48 && ReadExactly(file.Get(), &header, 48) &&
            (!checks.checkVersion || std::memcmp(header.version, checks.version, 24) == 0) &&
            (!checks.checkSizeAndName ||
             (header.fileSize == fileSize && header.nameChecksum == GetNameCrc64(path.c_str())))) {
            if (header.nodeCount == 0) {
                refused = false;
            } else if (bodySize > 0 && bodySize < 0x7FFF0000ull && header.nodeCount <= bodySize) {
                // Every entry takes at least one byte of the body, so the node
                // count is bounded by it before the node area is sized.
                const size_t nodeArea = (static_cast<size_t>(bodySize) + 7) & ~size_t(7);
                const size_t length = nodeArea + 32 * static_cast<size_t>(header.nodeCount);
                auto memory = static_cast<uint8_t*>(VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
                if (!memory) {
                    AddLogEntry(L"Error in loading: %s.No memory for it, kept", path.c_str());
                    return TreeLoad::Unreadable;
                }
                if (!ReadExactly(file.Get(), memory, bodySize)) {
                    VirtualFree(memory, 0, MEM_RELEASE);
                    AddLogEntry(L"Error in loading: %s.Read failed, kept", path.c_str());
                    return TreeLoad::Unreadable;
                }
                {
                    ScrambleBuffer(memory, static_cast<size_t>(bodySize));
                    TreeBodyReader reader(memory, static_cast<size_t>(bodySize));
                    TreeNodeArea nodes(reinterpret_cast<TreeNode*>(memory + nodeArea), header.nodeCount);
                    TreeNode* first = nullptr;
                    if (parse(reader, nodes, first) && reader.AtEnd() && nodes.AllUsed()) {
                        block = memory;
                        blockLength = length;
                        root = first;
                        refused = false;
                    }
                }
                if (refused && memory)
                    VirtualFree(memory, 0, MEM_RELEASE);
            }
        }
    }
    if (!refused)
        return TreeLoad::Loaded;
    const std::wstring aside = path + kRefusedLoadSuffix;
    if (MoveFileExW(path.c_str(), aside.c_str(), 0))
        AddLogEntry(L"Error in loading: %s.File Renamed", path.c_str());
    else
        AddLogEntry(L"Error in loading: %s.File kept", path.c_str());
    return TreeLoad::Refused;
}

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

bool SaveTreeFile(const wchar_t* name, const char* version, TreeBodyWriter& body, uint64_t nodeCount,
                  bool scramble)
{
    std::string& bytes = body.Bytes();
    if (scramble)
        ScrambleBuffer(reinterpret_cast<uint8_t*>(&bytes[48]), bytes.size() - 48);
    BalBSTFileHeader header{};
    std::memcpy(header.version, version, 24);
    header.fileSize = bytes.size();
    header.nameChecksum = GetNameCrc64(name);
    header.nodeCount = nodeCount;
    std::memcpy(&bytes[0], &header, 48);
    if (ReplaceFileContents(CString(name), bytes.data(), bytes.size()))
        return true;
    AddLogEntry(L"Error saving file: %s.File deleted.", name);
    return false;
}

} // namespace suite
