// Fuzz program of the category ignore files (IgnoreData\RC<n>.DB, the archive
// of a map of entries). Seeds: files CIgnoreListManager::Save wrote. Its own
// mutations know the archive's tags: a key of another entry reused, an entry
// replaced by a back-reference to an object read before (or to nothing), an
// entry copied or dropped, the count, a class tag or a string length changed.
// Rules: a load takes the file or throws the archive's or the file's
// exception with the map left empty; a file taken saves and loads back as the
// same entries under the same keys.
#include "engine/ignore/IgnoreListManager.h"
#include "testsupport/TestSupport.h"
#include "testsupport/fuzz/FuzzDriver.h"
#include <optional>

namespace {

using fuzz::Input;

struct OwningManager : CIgnoreListManager {
    using CIgnoreListManager::CIgnoreListManager;
    ~OwningManager() override { DeleteEntries(); }
};

// Where the parts of one entry of the map lie in a file.
struct EntrySpan {
    size_t key;       // its 2-byte key
    size_t tag;       // its object tag
    size_t end;       // past its fields (or its tag alone for a reference)
    bool newObject;
    std::vector<size_t> lengths;   // the string lengths' first bytes
};

// A light reader of the archive's layout, as far as it is whole.
class Layout {
public:
    explicit Layout(const Input& bytes) : m_bytes(bytes) { Read(); }
    std::vector<EntrySpan> entries;
    std::vector<WORD> objectIndexes;   // the index each new object took

private:
    bool Take(size_t n)
    {
        if (m_at + n > m_bytes.size())
            return false;
        m_at += n;
        return true;
    }
    WORD WordAt(size_t at) const { return static_cast<WORD>(m_bytes[at] | (m_bytes[at + 1] << 8)); }
    bool String(EntrySpan& span)
    {
        span.lengths.push_back(m_at);
        if (!Take(3) || m_bytes[m_at - 3] != 0xFF || WordAt(m_at - 2) != 0xFFFE || !Take(1))
            return false;
        size_t length = m_bytes[m_at - 1];
        if (length == 0xFF) {
            if (!Take(2))
                return false;
            length = WordAt(m_at - 2);
        }
        return Take(length * 2);
    }
    void Read()
    {
        if (!Take(2) || WordAt(0) == 0xFFFF)
            return;
        WORD next = 1;
        for (WORD count = WordAt(0); count > 0; --count) {
            EntrySpan span{m_at, m_at + 2, 0, false, {}};
            if (!Take(4))
                return;
            WORD tag = WordAt(span.tag);
            if (tag == 0xFFFF) {
                if (!Take(4) || !Take(WordAt(m_at - 2)))
                    return;
                ++next;
            }
            span.newObject = tag == 0xFFFF || (tag & 0x8000);
            if (span.newObject) {
                objectIndexes.push_back(next++);
                if (!String(span) || !String(span) || !String(span) || !Take(5) || !String(span) || !Take(1))
                    return;
            }
            span.end = m_at;
            entries.push_back(span);
        }
    }
    const Input& m_bytes;
    size_t m_at = 0;
};

void SetWord(Input& bytes, size_t at, WORD value) { fuzz::Poke(bytes, at, value, 2); }

void Mutate(Input& bytes, fuzz::Random& random)
{
    Layout layout(bytes);
    const auto& entries = layout.entries;
    if (entries.empty()) {
        SetWord(bytes, 0, static_cast<WORD>(random.Extreme()));
        return;
    }
    const EntrySpan& one = entries[random.Below(entries.size())];
    const EntrySpan& other = entries[random.Below(entries.size())];
    switch (random.Below(8)) {
    case 0:  // a key of another entry reused
        SetWord(bytes, one.key, static_cast<WORD>(bytes[other.key] | (bytes[other.key + 1] << 8)));
        break;
    case 1: {  // an entry's object replaced by a reference to an object read before, or to none
        if (layout.objectIndexes.empty())
            break;
        WORD index = random.OneIn(6) ? 0 : layout.objectIndexes[random.Below(layout.objectIndexes.size())];
        bytes.erase(bytes.begin() + one.tag + 2, bytes.begin() + one.end);
        SetWord(bytes, one.tag, index);
        break;
    }
    case 2: {  // an entry copied, the count raised
        Input copy(bytes.begin() + one.key, bytes.begin() + one.end);
        if (copy.size() >= 4 && copy[2] == 0xFF && copy[3] == 0xFF) {   // a second new class would be refused
            copy.erase(copy.begin() + 4, copy.begin() + 8 + (copy[6] | (copy[7] << 8)));
            copy[2] = 0x01;
            copy[3] = 0x80;
        }
        bytes.insert(bytes.begin() + other.end, copy.begin(), copy.end());
        SetWord(bytes, 0, static_cast<WORD>((bytes[0] | (bytes[1] << 8)) + 1));
        break;
    }
    case 3:  // an entry dropped, the count as it was or lowered
        if (random.OneIn(2))
            SetWord(bytes, 0, static_cast<WORD>((bytes[0] | (bytes[1] << 8)) - 1));
        bytes.erase(bytes.begin() + one.key, bytes.begin() + one.end);
        break;
    case 4:  // the count
        SetWord(bytes, 0, random.OneIn(2) ? static_cast<WORD>(random.Extreme())
                                          : static_cast<WORD>(entries.size() + random.Below(3) - 1));
        break;
    case 5:  // the object tag: another class reference, a big tag, a new class again
        SetWord(bytes, one.tag, random.OneIn(2) ? static_cast<WORD>(0x8000 | random.Below(4))
                                                : static_cast<WORD>(random.Extreme()));
        break;
    case 6:  // a string length
        if (!one.lengths.empty()) {
            size_t at = one.lengths[random.Below(one.lengths.size())] + 3;
            if (random.OneIn(2))
                fuzz::Poke(bytes, at, random.Extreme(), 1 + random.Below(4));
            else
                bytes[at] = static_cast<BYTE>(bytes[at] + random.Below(5) - 2);
        }
        break;
    default:  // the class's schema or name
        if (entries[0].tag + 8 <= bytes.size() && bytes[entries[0].tag] == 0xFF && bytes[entries[0].tag + 1] == 0xFF)
            fuzz::Poke(bytes, entries[0].tag + 2 + 2 * random.Below(3), random.Extreme(), 2);
        break;
    }
}

CIgnoreEntry* EntryFor(int i)
{
    CString key, value;
    key.Format(L"HKEY_CURRENT_USER\\Software\\Classes\\.fuzz%d", i);
    value.Format(L"value %d", i);
    return new CIgnoreEntry(key, value, i % 2 ? L"" : L"C:\\Program Files\\x.exe", static_cast<BYTE>(i % 2), i % 3,
                            L"Font", static_cast<BYTE>(i % 4 == 3));
}

std::vector<Input> Seeds(const CString& path)
{
    std::vector<Input> seeds;
    for (int entries : {1, 2, 5, 12}) {
        OwningManager manager(CATEGORY_FONT);
        for (int i = 0; i < entries; ++i)
            manager.SetAt(static_cast<WORD>(i * (entries == 5 ? 7 : 1)), EntryFor(i));
        if (manager.Save())
            seeds.push_back(testsupport::ReadFileBytes(path));
    }
    return seeds;
}

// Every entry under its key, in the order of the keys.
std::wstring Described(const CIgnoreListManager& manager)
{
    std::wstring text;
    for (UINT key = 0; key < 0x10000; ++key) {
        if (const CIgnoreEntry* e = manager.GetEntry(static_cast<WORD>(key))) {
            CString line;
            line.Format(L"%u|%s|%s|%s|%d|%d|%s|%d\n", key, e->GetKey().GetString(), e->GetValue().GetString(),
                        e->GetData().GetString(), e->GetChildFlag(), e->GetKind(), e->GetName().GetString(),
                        e->GetAdminFlag());
            text += line.GetString();
        }
    }
    return text;
}

// Loads the file: the manager's map when taken, nothing when refused.
bool Load(OwningManager& manager)
{
    try {
        manager.Load();
        return true;
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CFileException* e) {
        e->Delete();
    }
    if (!manager.IsEmpty())
        fuzz::Fail("a refused file left entries in the map");
    return false;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const CString folder = testsupport::ProgramFolder() + L"IgnoreData";
    CreateDirectoryW(folder, nullptr);
    const CString path = OwningManager(CATEGORY_FONT).GetFilePath();
    fuzz::Target target{"ignore-file", Seeds(path), Mutate, [&](const Input& bytes) {
                            testsupport::WriteFileBytes(path, bytes);
                            OwningManager manager(CATEGORY_FONT);
                            if (!Load(manager))
                                return fuzz::Outcome::Refused;
                            if (!manager.Save())
                                fuzz::Fail("a file taken could not be saved");
                            OwningManager again(CATEGORY_FONT);
                            if (!Load(again) || Described(again) != Described(manager))
                                fuzz::Fail("what was saved loads back as other entries");
                            return fuzz::Outcome::Read;
                        }};
    int result = fuzz::Main(argc, argv, target);
    testsupport::RemoveTree(folder);
    return result;
}
