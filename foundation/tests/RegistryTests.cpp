// CRegistry against the real registry: every test works under scratch keys
// of its own, which go with their trees when the test ends.
#include "testsupport/TestSupport.h"
#include "foundation/registry/Registry.h"
#include <gtest/gtest.h>
#include <sddl.h>
#include <winternl.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// A null pointer prints as "(null)", which the DeleteMatchingValues cases need because they pass
// null texts and print them in failure messages.
std::string Utf8(LPCWSTR text) { return ToUtf8(text ? text : L"(null)"); }

// Takes exactly the given number of bytes, embedded zeros included. Bytes("\x70\x11\x01\x00", 4)
// is 70000 (0x11170) as a little-endian DWORD.
std::vector<BYTE> Bytes(const void* data, size_t size)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(bytes, bytes + size);
}

// Wide characters as registry data, with exactly the characters given.
std::vector<BYTE> Chars(const std::wstring& text) { return Bytes(text.data(), text.size() * sizeof(wchar_t)); }

// Keeps the order of the list, so it fits checks in which the order counts. Use SortedUtf8List
// where the registry may enumerate in another order.
std::vector<std::string> Utf8List(const CStringArray& list)
{
    std::vector<std::string> items;
    for (const CString& item : list)
        items.push_back(ToUtf8(item));
    return items;
}

std::vector<std::string> SortedUtf8List(const CStringArray& list)
{
    std::vector<std::string> items = Utf8List(list);
    std::sort(items.begin(), items.end());
    return items;
}

// Stores data exactly as given. RegSetValueExW under Wine adds a NUL to
// string data that has none; Windows stores it as it comes.
void SetExactly(const ScratchRegKey& key, LPCWSTR name, DWORD type, const std::vector<BYTE>& data)
{
    typedef LONG(NTAPI * SetValueCall)(HANDLE, UNICODE_STRING*, ULONG, ULONG, const void*, ULONG);
    auto setValue = reinterpret_cast<SetValueCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
    // ASSERT macros return from the enclosing function, so it must return void, and they end only
    // this helper: the failure is recorded, but the calling test runs on.
    ASSERT_NE(nullptr, setValue);
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(key.Root(), key.Path(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &handle));
    UNICODE_STRING valueName;
    valueName.Buffer = const_cast<PWSTR>(name);
    // Both lengths count bytes, not characters, and leave the terminating NUL out. "Sz" gives 4.
    valueName.Length = valueName.MaximumLength = static_cast<USHORT>(wcslen(name) * sizeof(wchar_t));
    // The native call returns an NTSTATUS, where 0 is success. EXPECT rather than ASSERT lets the
    // function go on to close the handle.
    EXPECT_EQ(0, setValue(handle, &valueName, 0, type, data.data(), static_cast<ULONG>(data.size()))) << Utf8(name);
    RegCloseKey(handle);
}

// The DACL of a key in SDDL ("" when it cannot be read).
std::string DaclOf(HKEY root, LPCWSTR path)
{
    // READ_CONTROL is the one right needed to read the DACL. Asking for more would fail on keys
    // whose DACL a test has narrowed.
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, READ_CONTROL | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return "";
    // A descriptor larger than this buffer makes RegGetKeySecurity fail, and the result is then ""
    // as for a missing key. Callers check for "" before comparing, because two failed reads would
    // look like two equal DACLs.
    std::vector<BYTE> descriptor(18000);
    DWORD size = static_cast<DWORD>(descriptor.size());
    LSTATUS status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.data(), &size);
    RegCloseKey(key);
    LPWSTR text = nullptr;
    // The conversion runs only after a successful read, since the buffer holds no descriptor
    // otherwise. On success it allocates the text, which LocalFree must release.
    if (status != ERROR_SUCCESS ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &text, nullptr))
        return "";
    std::string dacl = ToUtf8(text);
    LocalFree(text);
    return dacl;
}

void SetDacl(HKEY root, LPCWSTR path, LPCWSTR sddl)
{
    // Only WRITE_DAC is requested. Windows grants the owner of a key READ_CONTROL and WRITE_DAC
    // whatever its DACL says, so an owner can still open up a key that refuses everything else.
    // The new DACL replaces the old one as a whole; nothing is merged.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root, path, 0, WRITE_DAC | KEY_WOW64_64KEY, &key)) << Utf8(path);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) << Utf8(sddl);
    EXPECT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor)) << Utf8(sddl);
    LocalFree(descriptor);
    RegCloseKey(key);
}

// Whether a key is there, even one that refuses reading.
bool KeyIsThere(HKEY root, LPCWSTR path)
{
    // Opening with KEY_READ would report a key with a denying DACL as missing. READ_CONTROL is
    // granted to the owner regardless, so for a key of our own a failure here means that it is
    // gone.
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, READ_CONTROL | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A DACL set on a key for one test; the key is opened to everyone again
// afterwards, so that its scratch tree can be removed.
class TestDacl {
public:
    // The key must exist already. An object of this class must also be destroyed before the
    // ScratchRegKey that holds the key, or the tree is removed while the DACL still stands in the
    // way. A local in a test body meets this, since the fixture's members outlive the body.
    TestDacl(HKEY root, const CString& path, const CString& sddl) : m_root(root), m_path(path)
    {
        SetDacl(m_root, m_path, sddl);
    }
    ~TestDacl()
    {
        // The test may have deleted the key, as DeleteKeyOpensUpAReadOnlySubKeyForTheRetry does.
        // SetDacl would then record a failure for a key that is rightly gone.
        if (KeyIsThere(m_root, m_path))
            SetDacl(m_root, m_path, L"D:(A;;KA;;;WD)");
    }

private:
    HKEY m_root;
    // A copy of its own, since the constructor is often given a temporary from Sub() and the
    // destructor needs the path later.
    CString m_path;
};

// KR grants reading but neither KEY_SET_VALUE nor DELETE, so a plain attempt to change a value or
// delete the key is refused until the DACL is changed.
const LPCWSTR kReadOnlyForEveryone = L"D:(A;;KR;;;WD)";

// Every value of a key tree, one line per value ("path|name|type|bytes"),
// and one line per key; read with plain Win32 calls.
void Snapshot(HKEY root, const std::wstring& path, const std::wstring& relative, std::vector<std::string>& lines)
{
    HKEY key = nullptr;
    // A key that cannot be opened gives a line instead of a failure, so a snapshot of a missing
    // key differs from that of any existing one. Two missing keys do compare equal, so a test
    // should also check that the call under test succeeded.
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
        lines.push_back("missing " + ToUtf8(relative.c_str()));
        return;
    }
    lines.push_back("key " + ToUtf8(relative.c_str()));
    // Room for the longest value name Windows allows, 16383 characters, and its NUL. The array
    // takes 32 KB of stack at each level of the recursion, so this suits shallow trees only.
    wchar_t name[16384];
    // A value with more data than this ends the loop below with an error, and it and the values
    // after it are left out. Test data must stay within 64 KB.
    std::vector<BYTE> data(65536);
    for (DWORD index = 0;; ++index) {
        // The sizes go in as capacities and come out as actual lengths, so they are set anew for
        // each value. Otherwise a short name would leave too little room for a longer one after
        // it.
        DWORD chars = ARRAYSIZE(name), size = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueW(key, index, name, &chars, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        // The path is relative to the top of the snapshot, so copies under different keys give
        // equal lines. In a tree from FillTree, the value Binary of A becomes
        // "\A|Binary|3|0,1,2,254,255,", and a value of the top key starts with "|" at once.
        std::string line = ToUtf8(relative.c_str()) + "|" + ToUtf8(name) + "|" + std::to_string(type) + "|";
        for (DWORD i = 0; i < size; ++i)
            line += std::to_string(data[i]) + ",";
        lines.push_back(line);
    }
    // The child names are collected and the key closed before the recursion, so no handle stays
    // open on a parent while its children are read.
    std::vector<std::wstring> children;
    for (DWORD index = 0;; ++index) {
        DWORD chars = ARRAYSIZE(name);
        if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.push_back(name);
    }
    RegCloseKey(key);
    for (const std::wstring& child : children)
        Snapshot(root, path + L"\\" + child, relative + L"\\" + child, lines);
}

std::vector<std::string> Snapshot(HKEY root, LPCWSTR path)
{
    std::vector<std::string> lines;
    Snapshot(root, path, L"", lines);
    // Sorting makes two snapshots equal whenever the contents are, whatever order the registry
    // enumerates in.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A tree with values of every kind: the key itself, A, A\Deep, B.
void FillTree(const ScratchRegKey& key, LPCWSTR top)
{
    // 70000 needs more than 16 bits, so a copy that kept only the low word would show.
    const DWORD number = 70000;
    const BYTE binary[] = {0, 1, 2, 0xFE, 0xFF};
    key.SetString(top, L"", L"default text");
    key.SetString(top, L"Text", L"some text");
    key.SetString(top, L"Expand", L"%SystemRoot%\\x", REG_EXPAND_SZ);
    key.SetRaw(top, L"Number", REG_DWORD, &number, sizeof(number));
    // 18 bytes are nine characters: "one" and "two" with a NUL each, plus the NUL that ends the
    // literal and here ends the list.
    key.SetRaw(top, L"List", REG_MULTI_SZ, L"one\0two\0", 18);
    CString a = CString(top) + L"\\A";
    key.SetRaw(a, L"Binary", REG_BINARY, binary, sizeof(binary));
    key.SetString(a + L"\\Deep", L"Leaf", L"deep value");
    key.SetString(CString(top) + L"\\B", L"", L"b default");
}

class RegistryTest : public testing::Test {
protected:
    // The helpers above open keys with KEY_WOW64_64KEY, so the registry under test uses the same
    // view. In a 32-bit process the two could otherwise look at different keys. GoogleTest builds
    // a new fixture for each test, so each has an empty scratch key and a registry object of its
    // own.
    RegistryTest() { m_registry.Set64BitView(TRUE); }
    CRegistry m_registry;
    ScratchRegKey m_key;
};

} // namespace

// ---- Reading values

TEST_F(RegistryTest, StringGetReadsStringTypesOnly)
{
    struct Case {
        LPCWSTR name;
        DWORD type;
        std::vector<BYTE> data;
        BOOL expected;
        std::wstring text;
    } cases[] = {
        {L"Sz", REG_SZ, Chars(std::wstring(L"text\0", 5)), TRUE, L"text"},
        {L"Expand", REG_EXPAND_SZ, Chars(std::wstring(L"%TEMP%\\x\0", 9)), TRUE, L"%TEMP%\\x"},
        {L"NoNul", REG_SZ, Chars(L"abc"), TRUE, L"abc"},
        {L"InnerNul", REG_SZ, Chars(std::wstring(L"ab\0cd\0", 6)), TRUE, L"ab"},
        {L"Dword", REG_DWORD, {1, 0, 0, 0}, FALSE, L""},
        {L"Empty", REG_SZ, {}, FALSE, L""},
        {L"Binary", REG_BINARY, Chars(L"abc"), FALSE, L""},
    };
    // SetExactly matters for NoNul and Empty: a terminator added on the way in would turn them
    // into ordinary strings and the cases would test nothing.
    for (const Case& c : cases)
        SetExactly(m_key, c.name, c.type, c.data);
    for (const Case& c : cases) {
        // The old text shows that a refused Get empties the string rather than leaving it alone.
        // The cases also fix that REG_EXPAND_SZ comes back unexpanded, that text ends at the first
        // NUL ("ab\0cd" reads as "ab"), and that a string value of zero bytes is refused, not read
        // as empty text.
        CString text = L"stale";
        EXPECT_EQ(c.expected, m_registry.Get(m_key.Path(), c.name, text, HKEY_CURRENT_USER)) << Utf8(c.name);
        EXPECT_EQ(CString(c.text.c_str()), text) << Utf8(c.name) << " gave " << Utf8(text);
    }
    CString text = L"stale";
    EXPECT_FALSE(m_registry.Get(m_key.Path(), L"Missing", text, HKEY_CURRENT_USER));
    EXPECT_FALSE(m_registry.Get(m_key.Sub(L"NoKey"), L"Sz", text, HKEY_CURRENT_USER));
    EXPECT_TRUE(text.IsEmpty()) << Utf8(text);
}

TEST_F(RegistryTest, DwordGetTakesOneToFourBytesOfRegDword)
{
    // Eight bytes under REG_DWORD are refused as a whole; the first four are not taken as the
    // number. Data shorter than four bytes is widened instead: 34 12 reads as 0x1234.
    const DWORD big[2] = {5, 6};
    struct Case {
        LPCWSTR name;
        DWORD type;
        std::vector<BYTE> data;
        BOOL expected;
        DWORD number;
    } cases[] = {
        {L"Four", REG_DWORD, Bytes("\x70\x11\x01\x00", 4), TRUE, 70000},
        {L"Two", REG_DWORD, {0x34, 0x12}, TRUE, 0x1234},
        {L"Eight", REG_DWORD, Bytes(big, sizeof(big)), FALSE, 0},
        {L"Zero", REG_DWORD, {}, FALSE, 0},
        {L"Text", REG_SZ, Chars(std::wstring(L"12\0", 3)), FALSE, 0},
        {L"Big", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, FALSE, 0},
    };
    for (const Case& c : cases)
        m_key.SetRaw(nullptr, c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    for (const Case& c : cases) {
        // A start value other than 0 shows that a refused Get stores 0.
        DWORD number = 99;
        EXPECT_EQ(c.expected, m_registry.Get(m_key.Path(), c.name, number, HKEY_CURRENT_USER)) << Utf8(c.name);
        EXPECT_EQ(c.number, number) << Utf8(c.name);
    }
}

TEST_F(RegistryTest, MultiStringGetSkipsEmptyStringsAndRefusesBrokenData)
{
    // In "Three" the characters are a, NUL, NUL, b, c, NUL, d and three more NULs. The second NUL
    // in a row would end a list by the usual reading, but Get goes on and still returns bc and d.
    // What it insists on is that the data ends with a NUL: "a\0b" fails, and even the complete "a"
    // is not returned.
    struct Case {
        LPCWSTR name;
        DWORD type;
        std::wstring data;
        BOOL expected;
        std::vector<std::string> list;
    } cases[] = {
        {L"Three", REG_MULTI_SZ, std::wstring(L"a\0\0bc\0d\0\0", 10), TRUE, {"a", "bc", "d"}},
        {L"NoFinalNul", REG_MULTI_SZ, std::wstring(L"a\0b\0", 4), TRUE, {"a", "b"}},
        {L"Empty", REG_MULTI_SZ, std::wstring(L"\0", 1), TRUE, {}},
        {L"Unterminated", REG_MULTI_SZ, std::wstring(L"a\0b", 3), FALSE, {}},
        {L"Sz", REG_SZ, std::wstring(L"a\0", 2), FALSE, {}},
    };
    for (const Case& c : cases)
        SetExactly(m_key, c.name, c.type, Chars(c.data));
    for (const Case& c : cases) {
        CStringArray list;
        // The old entry shows that Get clears the list first, both when it succeeds and when it
        // refuses the data.
        list.Add(L"stale");
        EXPECT_EQ(c.expected, m_registry.Get(m_key.Path(), c.name, list, HKEY_CURRENT_USER)) << Utf8(c.name);
        EXPECT_EQ(c.list, Utf8List(list)) << Utf8(c.name);
    }
    CStringArray list;
    EXPECT_FALSE(m_registry.Get(m_key.Path(), L"Missing", list, HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, RawGetNeedsTheTypeAndRoomInTheBuffer)
{
    const BYTE stored[] = {1, 2, 3, 4, 5};
    m_key.SetRaw(nullptr, L"Raw", REG_BINARY, stored, sizeof(stored));
    // A value with no data exists but cannot be read with this form of Get, however large the
    // buffer.
    m_key.SetRaw(nullptr, L"Empty", REG_BINARY, nullptr, 0);
    struct Case {
        LPCWSTR name;
        DWORD type;
        DWORD bufferSize;
        BOOL expected;
    } cases[] = {
        {L"Raw", REG_BINARY, 5, TRUE},
        {L"Raw", REG_BINARY, 16, TRUE},
        {L"Raw", REG_BINARY, 4, FALSE},
        {L"Raw", REG_SZ, 16, FALSE},
        {L"Empty", REG_BINARY, 16, FALSE},
        {L"Missing", REG_BINARY, 16, FALSE},
    };
    for (const Case& c : cases) {
        BYTE buffer[16];
        // The array has 16 bytes in every case, while Get is told only c.bufferSize. The fill
        // pattern therefore shows a write past the five stored bytes even when the stated size is
        // exactly five. A size of four fails outright; there is no partial copy.
        memset(buffer, 0xEE, sizeof(buffer));
        BOOL got = m_registry.Get(m_key.Path(), c.name, c.type, buffer, c.bufferSize, HKEY_CURRENT_USER);
        EXPECT_EQ(c.expected, got) << Utf8(c.name) << " type " << c.type << " buffer " << c.bufferSize;
        if (got) {
            EXPECT_EQ(Bytes(stored, sizeof(stored)), Bytes(buffer, 5));
            EXPECT_EQ(0xEE, buffer[5]) << "no terminator is added";
        }
    }
}

TEST_F(RegistryTest, ExistenceAndTypeQueries)
{
    m_key.SetDword(nullptr, L"Number", 1);
    m_key.SetString(L"Child", L"", L"x");
    CRegistry plain; // the flag off: RegOpenKeyW for the existence tests
    for (CRegistry* registry : {&m_registry, &plain}) {
        SCOPED_TRACE(registry->Is64BitView() ? "64-bit view flag on" : "flag off");
        EXPECT_TRUE(registry->KeyExists(m_key.Path(), HKEY_CURRENT_USER));
        EXPECT_TRUE(registry->KeyExists(m_key.Sub(L"Child"), HKEY_CURRENT_USER));
        EXPECT_FALSE(registry->KeyExists(m_key.Sub(L"Missing"), HKEY_CURRENT_USER));
        EXPECT_TRUE(registry->ValueExists(m_key.Path(), L"Number", HKEY_CURRENT_USER));
        EXPECT_TRUE(registry->ValueExists(m_key.Sub(L"Child"), L"", HKEY_CURRENT_USER));
        EXPECT_FALSE(registry->ValueExists(m_key.Path(), L"Missing", HKEY_CURRENT_USER));
        EXPECT_FALSE(registry->ValueExists(m_key.Sub(L"Missing"), L"Number", HKEY_CURRENT_USER));
        // Not the type that was stored, so a call that returned TRUE without setting the type
        // would be caught.
        DWORD type = 12345;
        EXPECT_TRUE(registry->GetValueType(m_key.Path(), L"Number", type, HKEY_CURRENT_USER));
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
        EXPECT_FALSE(registry->GetValueType(m_key.Path(), L"Missing", type, HKEY_CURRENT_USER));
    }
}

// ---- Writing values and keys

TEST_F(RegistryTest, SetFormsWriteTypeAndBytes)
{
    const BYTE raw[] = {9, 8, 7};
    CStringArray list;
    // The empty item is expected to be dropped: an empty string inside REG_MULTI_SZ data marks its
    // end, so readers would miss "two". What is stored is "one\0two\0\0", nine characters.
    for (LPCWSTR item : {L"one", L"", L"two"})
        list.Add(item);
    CRegistry plain;
    for (CRegistry* registry : {&m_registry, &plain}) {
        SCOPED_TRACE(registry->Is64BitView() ? "64-bit view flag on" : "flag off");
        // Each registry object writes below a key of its own, so the second pass cannot succeed on
        // values left by the first.
        const LPCWSTR relative = registry->Is64BitView() ? L"On\\New" : L"Off\\New";
        const CString sub = m_key.Sub(relative);
        // Neither level of the path exists yet, so this first call also shows that Set creates
        // missing keys. The list has to come after it, because the list form of Set does not
        // create the key.
        EXPECT_TRUE(registry->Set(sub, L"Text", L"abc", HKEY_CURRENT_USER));
        // Empty text is stored as a single NUL, not as zero bytes. That difference counts, since
        // the string form of Get refuses a value without data.
        EXPECT_TRUE(registry->Set(sub, L"Flushed", L"", HKEY_CURRENT_USER, TRUE));
        EXPECT_TRUE(registry->Set(sub, L"Number", static_cast<DWORD>(4294967295u), HKEY_CURRENT_USER));
        EXPECT_TRUE(registry->Set(sub, L"Raw", raw, sizeof(raw), REG_BINARY, HKEY_CURRENT_USER));
        EXPECT_TRUE(registry->Set(sub, L"List", list, HKEY_CURRENT_USER));
        struct Expected {
            LPCWSTR name;
            DWORD type;
            std::vector<BYTE> data;
        } expected[] = {
            {L"Text", REG_SZ, Chars(std::wstring(L"abc\0", 4))},
            {L"Flushed", REG_SZ, Chars(std::wstring(L"\0", 1))},
            {L"Number", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
            {L"Raw", REG_BINARY, Bytes(raw, sizeof(raw))},
            {L"List", REG_MULTI_SZ, Chars(std::wstring(L"one\0two\0\0", 9))},
        };
        for (const Expected& e : expected) {
            DWORD type = 0;
            std::vector<BYTE> data;
            ASSERT_TRUE(m_key.Read(relative, e.name, type, data)) << Utf8(e.name);
            EXPECT_EQ(e.type, type) << Utf8(e.name);
            EXPECT_EQ(e.data, data) << Utf8(e.name);
        }
    }
}

TEST_F(RegistryTest, MultiStringSetNeedsAnExistingKey)
{
    // Unlike the other forms of Set, this one fails on a missing key and does not create it.
    CStringArray list;
    list.Add(L"x");
    EXPECT_FALSE(m_registry.Set(m_key.Sub(L"Missing"), L"List", list, HKEY_CURRENT_USER));
    EXPECT_FALSE(m_key.Exists(L"Missing"));
    // The single NUL written for an empty list is data that the list form of Get reads back as an
    // empty list with TRUE, so an empty list survives the round trip.
    CStringArray empty;
    EXPECT_TRUE(m_registry.Set(m_key.Path(), L"None", empty, HKEY_CURRENT_USER));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(m_key.Read(nullptr, L"None", type, data));
    EXPECT_EQ(Chars(std::wstring(L"\0", 1)), data) << "one NUL for an empty list";
}

TEST_F(RegistryTest, CreateOpenAndCloseKeys)
{
    HKEY handle = nullptr;
    ASSERT_TRUE(m_registry.CreateKey(m_key.Sub(L"Made"), handle, HKEY_CURRENT_USER));
    EXPECT_NE(nullptr, handle);
    EXPECT_TRUE(m_key.Exists(L"Made"));
    // CloseKey takes the handle by reference and sets it to null, so closing twice is refused
    // rather than passed on with a stale handle. The failed Open further down therefore starts
    // with a null handle and must leave it null.
    EXPECT_TRUE(m_registry.CloseKey(handle));
    EXPECT_EQ(nullptr, handle);

    EXPECT_FALSE(m_registry.CloseKey(handle)) << "a null handle";
    EXPECT_EQ(nullptr, handle);

    ASSERT_TRUE(m_registry.Open(m_key.Sub(L"Made"), handle, HKEY_CURRENT_USER, KEY_READ));
    EXPECT_TRUE(m_registry.CloseKey(handle));
    EXPECT_FALSE(m_registry.Open(m_key.Sub(L"Missing"), handle, HKEY_CURRENT_USER, KEY_READ));
    EXPECT_EQ(nullptr, handle);
}

TEST(RegistryMachineTest, WritesReadsAndDeletesUnderLocalMachine)
{
    // The calls to Set and Get below name no root, which checks that it defaults to
    // HKEY_LOCAL_MACHINE. Writing there normally takes an elevated process.
    ScratchRegKey key(HKEY_LOCAL_MACHINE);
    CRegistry registry;
    registry.Set64BitView(TRUE);
    ASSERT_TRUE(registry.Set(key.Sub(L"Settings"), L"Mode", L"quick"));
    ASSERT_TRUE(registry.Set(key.Sub(L"Settings\\Deeper"), L"Count", 3));
    CString mode;
    DWORD count = 0;
    EXPECT_TRUE(registry.Get(key.Sub(L"Settings"), L"Mode", mode));
    EXPECT_EQ(CString(L"quick"), mode);
    EXPECT_TRUE(registry.Get(key.Sub(L"Settings\\Deeper"), L"Count", count));
    EXPECT_EQ(3u, count);
    // Settings still has the subkey Deeper, so the delete must work through the tree. The scratch
    // key above it has to stay.
    EXPECT_TRUE(registry.DeleteRegKey(HKEY_LOCAL_MACHINE, key.Sub(L"Settings")));
    EXPECT_FALSE(key.Exists(L"Settings"));
    EXPECT_TRUE(key.Exists(nullptr));
}

// ---- Enumerations

TEST_F(RegistryTest, DefaultValueCountsForQueryValueOnly)
{
    // With only a default value present, EnumValues finds nothing to list and returns FALSE, while
    // QueryValue lists it under the empty name. The default value stays in place for the second
    // half, where EnumValues must still give only a and b.
    m_key.SetString(nullptr, L"", L"default");
    CStringArray names;
    EXPECT_FALSE(m_registry.EnumValues(m_key.Path(), names, HKEY_CURRENT_USER));
    EXPECT_EQ(0, names.GetSize());
    EXPECT_TRUE(m_registry.QueryValue(m_key.Path(), names, HKEY_CURRENT_USER));
    EXPECT_EQ(std::vector<std::string>{""}, Utf8List(names));

    m_key.SetDword(nullptr, L"b", 1);
    m_key.SetDword(nullptr, L"a", 1);
    CStringArray named;
    EXPECT_TRUE(m_registry.EnumValues(m_key.Path(), named, HKEY_CURRENT_USER));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), SortedUtf8List(named));
    EXPECT_FALSE(m_registry.QueryValue(m_key.Sub(L"Missing"), names, HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, QueryDataValueShowsDataAsText)
{
    const BYTE binary[] = {1, 2};
    m_key.SetString(nullptr, L"", L"skipped");
    m_key.SetDword(nullptr, L"Small", 70000);
    m_key.SetDword(nullptr, L"AllOnes", 4294967295u);
    m_key.SetRaw(nullptr, L"Binary", REG_BINARY, binary, sizeof(binary));
    m_key.SetString(nullptr, L"Text", L"hello");
    m_key.SetString(nullptr, L"Expand", L"%TEMP%", REG_EXPAND_SZ);
    // 28 bytes are 14 characters: "first" and "second" with a NUL each, plus the literal's own
    // NUL. Only the first string is shown as the data.
    m_key.SetRaw(nullptr, L"List", REG_MULTI_SZ, L"first\0second\0", 28);
    CStringArray names, data;
    ASSERT_TRUE(m_registry.QueryDataValue(m_key.Path(), names, data, HKEY_CURRENT_USER));
    // The two arrays are parallel: the data at an index belongs to the name at the same index. A
    // value that has no text form, such as Binary, therefore still needs an entry, which is empty.
    ASSERT_EQ(names.GetSize(), data.GetSize());
    std::map<std::string, std::string> shown;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        shown[ToUtf8(names[i])] = ToUtf8(data[i]);
    // DWORDs are shown as signed numbers, so 4294967295 appears as "-1". The default value is
    // missing from the result altogether.
    std::map<std::string, std::string> expected = {{"Small", "70000"}, {"AllOnes", "-1"}, {"Binary", ""},
                                                   {"Text", "hello"},  {"Expand", "%TEMP%"}, {"List", "first"}};
    EXPECT_EQ(expected, shown);
}

TEST_F(RegistryTest, ValueRecordsCarrySmallDataOnly)
{
    // 1040 bytes is the size of the data field in a record, so these two values sit on either side
    // of the limit. Beyond it the record keeps the true length but its data is all zeros, so a
    // reader must compare dataLength with the field size before using the data.
    std::vector<BYTE> fits(1040, 0xAB), tooLarge(1041, 0xCD);
    std::wstring longName(300, L'n');
    m_key.SetRaw(nullptr, L"Fits", REG_BINARY, fits.data(), static_cast<DWORD>(fits.size()));
    m_key.SetRaw(nullptr, L"TooLarge", REG_BINARY, tooLarge.data(), static_cast<DWORD>(tooLarge.size()));
    m_key.SetDword(nullptr, longName.c_str(), 7);
    CArray<REGISTRY_VALUE_RECORD> records;
    m_registry.EnumValueRecords(m_key.Path(), records, HKEY_CURRENT_USER);
    ASSERT_EQ(3, records.GetSize());
    // The pointers refer to elements of records and hold only as long as that array is not
    // changed.
    std::map<std::wstring, const REGISTRY_VALUE_RECORD*> byName;
    for (const REGISTRY_VALUE_RECORD& record : records)
        byName[record.name] = &record;
    ASSERT_EQ(3u, byName.size());
    // Indexing a map with a missing key inserts a null pointer, which is why each lookup is
    // followed by a check for null.
    const REGISTRY_VALUE_RECORD* record = byName[L"Fits"];
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), record->type);
    EXPECT_EQ(1040u, record->dataLength);
    EXPECT_EQ(fits, Bytes(record->data, sizeof(record->data)));
    record = byName[L"TooLarge"];
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(1041u, record->dataLength);
    EXPECT_EQ(std::vector<BYTE>(1040, 0), Bytes(record->data, sizeof(record->data)));
    record = byName[longName.substr(0, 259)];
    ASSERT_NE(nullptr, record) << "names are cut at 259 characters";
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), record->type);
    EXPECT_EQ(7u, *reinterpret_cast<const DWORD*>(record->data));
}

TEST_F(RegistryTest, SubKeyEnumerationsInTheirThreeForms)
{
    // Five keys come into being: A, A\A1, A\A1\A11, A\A2 and B. The middle ones are created on the
    // way to the leaves.
    for (LPCWSTR path : {L"A\\A1\\A11", L"A\\A2", L"B"})
        m_key.SetString(path, L"", L"x");
    const std::string top = ToUtf8(m_key.Path());

    CStringArray names;
    EXPECT_TRUE(m_registry.EnumSubKeys(m_key.Path(), names, HKEY_CURRENT_USER));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), SortedUtf8List(names));
    CStringArray none;
    EXPECT_FALSE(m_registry.EnumSubKeys(m_key.Sub(L"B"), none, HKEY_CURRENT_USER));

    CStringArray paths;
    // With FALSE as the last argument the call walks the whole tree and gives full paths below the
    // root, each key before its subkeys. With TRUE it gives only the names of the direct subkeys.
    // Neither result is sorted before the comparison, so the order is part of what is checked.
    EXPECT_TRUE(m_registry.EnumSubKeys(m_key.Path(), paths, HKEY_CURRENT_USER, FALSE));
    EXPECT_EQ((std::vector<std::string>{top + "\\A", top + "\\A\\A1", top + "\\A\\A1\\A11", top + "\\A\\A2", top + "\\B"}),
              Utf8List(paths))
        << "depth-first pre-order";
    CStringArray direct;
    EXPECT_TRUE(m_registry.EnumSubKeys(m_key.Path(), direct, HKEY_CURRENT_USER, TRUE));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Utf8List(direct));
    CStringArray leafPaths;
    // The form without the last argument returned FALSE for this same key, because it had no
    // subkeys. Here TRUE says only that the key could be opened, so a caller must look at the list
    // itself.
    EXPECT_TRUE(m_registry.EnumSubKeys(m_key.Sub(L"B"), leafPaths, HKEY_CURRENT_USER, FALSE)) << "true once opened";
    EXPECT_FALSE(m_registry.EnumSubKeys(m_key.Sub(L"Missing"), leafPaths, HKEY_CURRENT_USER, FALSE));

    // The map goes from the full path to the short name. Its keys start with HKEY_LOCAL_MACHINE
    // even though this tree is under HKEY_CURRENT_USER, so they cannot be used to find the root.
    CMapStringToString map;
    EXPECT_TRUE(m_registry.EnumSubKeys(m_key.Path(), map, HKEY_CURRENT_USER));
    EXPECT_EQ(2, map.GetCount());
    for (LPCWSTR name : {L"A", L"B"}) {
        CString value;
        EXPECT_TRUE(map.Lookup(L"HKEY_LOCAL_MACHINE\\" + m_key.Sub(name), value)) << "prefix whatever the root: " << Utf8(name);
        EXPECT_EQ(CString(name), value);
    }
}

// ---- Root names

TEST(RegistryRootsTest, NamesAndHandles)
{
    // The whole text must match a known name, in any case: a trailing backslash or a leading space
    // is enough to refuse it. HKCU and HKLM are accepted as short forms, HKCR is not.
    CRegistry registry;
    struct Case {
        LPCWSTR text;
        HKEY root;
    } cases[] = {
        {L"hkcu", HKEY_CURRENT_USER},
        {L"HKLM", HKEY_LOCAL_MACHINE},
        {L"hkey_local_machine", HKEY_LOCAL_MACHINE},
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {L"HKLM\\", nullptr},
        {L" HKLM", nullptr},
        {L"HKCR", nullptr},
        {L"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.root, registry.GetHiveByName(c.text)) << Utf8(c.text);
        HKEY root = HKEY_USERS;
        EXPECT_EQ(c.root != nullptr, registry.StringRoot2key(c.text, root) != FALSE) << Utf8(c.text);
    }
    // The way back gives the long name, so "HKLM" turned into a handle and back becomes
    // "HKEY_LOCAL_MACHINE". An unknown handle gives an empty string.
    struct Name {
        HKEY root;
        LPCWSTR text;
    } names[] = {
        {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"}, {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
        {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},   {HKEY_USERS, L"HKEY_USERS"},
        {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG"}, {HKEY_DYN_DATA, L"HKEY_DYN_DATA"},
        {HKEY_PERFORMANCE_DATA, L"HKEY_PERFORMANCE_DATA"}, {reinterpret_cast<HKEY>(0x1234), L""},
    };
    for (const Name& n : names) {
        EXPECT_EQ(CString(n.text), registry.GetHiveName(n.root)) << Utf8(n.text);
        EXPECT_EQ(CString(n.text), registry.RootKey2String(n.root)) << Utf8(n.text);
    }
}

TEST(RegistryRootsTest, FormulatePathSplitsOffAKnownRoot)
{
    CRegistry registry;
    struct Case {
        LPCWSTR path;
        BOOL expected;
        HKEY root;
        LPCWSTR rest;
    } cases[] = {
        {L"HKCU", TRUE, HKEY_CURRENT_USER, L""},
        {L"HKLM\\", TRUE, HKEY_LOCAL_MACHINE, L""},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Veltrix", TRUE, HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrix"},
        {L"hkey_users\\.DEFAULT\\Control Panel", TRUE, HKEY_USERS, L".DEFAULT\\Control Panel"},
        {L"SOFTWARE\\Veltrix", FALSE, nullptr, L"SOFTWARE\\Veltrix"},
        {L"HKCR\\.txt", FALSE, nullptr, L"HKCR\\.txt"},
    };
    for (const Case& c : cases) {
        // The path is both input and output. When the part before the first backslash is a known
        // root, that part and the backslash are cut off, so "HKLM\" leaves "". Otherwise the path
        // stays whole, as with "HKCR\.txt", and the root remains null.
        CString path(c.path);
        HKEY root = nullptr;
        EXPECT_EQ(c.expected, registry.FormulatePath(path, root)) << Utf8(c.path);
        EXPECT_EQ(c.root, root) << Utf8(c.path);
        EXPECT_EQ(CString(c.rest), path) << Utf8(c.path);
    }
}

// ---- Privileges

TEST(RegistryPrivilegeTest, EnablesOnlyPrivilegesTheTokenHolds)
{
    // The process must hold the backup privilege, as an elevated one normally does. The
    // create-token case is the telling one: AdjustTokenPrivileges reports success even for a
    // privilege the token lacks and shows it only in the last error, yet SetPrivilege has to
    // return FALSE. The second case also switches the backup privilege off again.
    CRegistry registry;
    struct Case {
        LPCWSTR name;
        BOOL enable;
        BOOL expected;
    } cases[] = {
        {SE_BACKUP_NAME, TRUE, TRUE},
        {SE_BACKUP_NAME, FALSE, TRUE},
        {SE_CREATE_TOKEN_NAME, TRUE, FALSE}, // not in the token
        {L"SeNoSuchPrivilege", TRUE, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, registry.SetPrivilege(c.name, c.enable)) << Utf8(c.name) << " enable " << c.enable;
}

// ---- Deleting

TEST_F(RegistryTest, DeleteValueAndMissingEntries)
{
    m_key.SetString(nullptr, L"Gone", L"x");
    m_key.SetString(nullptr, L"Kept", L"y");
    EXPECT_TRUE(m_registry.DeleteValue(m_key.Path(), L"Gone", HKEY_CURRENT_USER));
    EXPECT_FALSE(m_key.ValueExists(nullptr, L"Gone"));
    EXPECT_TRUE(m_key.ValueExists(nullptr, L"Kept"));
    EXPECT_FALSE(m_registry.DeleteValue(m_key.Path(), L"Gone", HKEY_CURRENT_USER)) << "a missing value";
    EXPECT_FALSE(m_registry.DeleteValue(m_key.Sub(L"Missing"), L"Kept", HKEY_CURRENT_USER)) << "a missing key";
    // The failed delete must not create the key it was asked to look in.
    EXPECT_FALSE(m_key.Exists(L"Missing"));
}

TEST_F(RegistryTest, DeleteValueOfAReadOnlyKeyLeavesItsDaclAsItWas)
{
    CRegistry plain;
    for (CRegistry* registry : {&m_registry, &plain}) {
        SCOPED_TRACE(registry->Is64BitView() ? "64-bit view flag on" : "flag off");
        const LPCWSTR relative = registry->Is64BitView() ? L"On" : L"Off";
        const CString sub = m_key.Sub(relative);
        m_key.SetString(relative, L"Value", L"x");
        // Declared inside the loop, so the key is opened up again at the end of each pass. The
        // DACL is read after this line, since the narrowed one is what DeleteValue has to put
        // back.
        TestDacl readOnly(HKEY_CURRENT_USER, sub, kReadOnlyForEveryone);
        const std::string before = DaclOf(HKEY_CURRENT_USER, sub);
        // Without this check, two failed reads would both give "" and the comparisons below would
        // pass.
        ASSERT_FALSE(before.empty());

        EXPECT_TRUE(registry->DeleteValue(sub, L"Value", HKEY_CURRENT_USER));
        EXPECT_FALSE(m_key.ValueExists(relative, L"Value"));
        EXPECT_EQ(before, DaclOf(HKEY_CURRENT_USER, sub)) << "the entry added for the retry is gone again";

        // A value that is not there must fail as well, and without leaving the DACL changed.
        EXPECT_FALSE(registry->DeleteValue(sub, L"NeverThere", HKEY_CURRENT_USER));
        EXPECT_EQ(before, DaclOf(HKEY_CURRENT_USER, sub));
    }
}

TEST_F(RegistryTest, DeleteMatchingValuesByNameOrData)
{
    // Both texts are matched as parts and without regard to case: "run" hits RunOnce, and "\BAD\"
    // hits the data of Other. With both given, one match is enough, so the third case removes Tool
    // by its name and Other by its data. Null and empty texts match nothing; an empty text taken
    // as a part of every string would wipe the key.
    struct Case {
        LPCWSTR nameText;
        LPCWSTR dataText;
        std::vector<std::string> left;
    } cases[] = {
        {L"run", nullptr, {"Keep", "Other", "Tool"}},
        {nullptr, L"\\BAD\\", {"Keep", "RunOnce", "Tool"}},
        {L"tool", L"bad", {"Keep", "RunOnce"}},
        {L"", L"", {"Keep", "Other", "RunOnce", "Tool"}},
    };
    for (const Case& c : cases) {
        // A fresh key for each case, because the call removes values that the next case expects to
        // find.
        ScratchRegKey key;
        key.SetString(nullptr, L"RunOnce", L"C:\\good\\a.exe");
        key.SetString(nullptr, L"Other", L"C:\\Bad\\b.exe");
        key.SetString(nullptr, L"Keep", L"C:\\good\\c.exe");
        key.SetDword(nullptr, L"Tool", 5);
        // TRUE means that the key could be worked on, not that something was deleted: the last
        // case removes nothing and still succeeds.
        EXPECT_TRUE(m_registry.DeleteMatchingValues(key.Path(), c.nameText, c.dataText, HKEY_CURRENT_USER));
        CStringArray left;
        m_registry.EnumValues(key.Path(), left, HKEY_CURRENT_USER);
        EXPECT_EQ(c.left, SortedUtf8List(left)) << Utf8(c.nameText) << " / " << Utf8(c.dataText);
    }
    EXPECT_FALSE(m_registry.DeleteMatchingValues(m_key.Sub(L"Missing"), L"x", nullptr, HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, DeleteKeyWithoutAndWithName)
{
    // Both trees are nested. Windows refuses to delete a key that has subkeys with RegDeleteKey,
    // so success here means that the children went first.
    FillTree(m_key, L"Whole");
    FillTree(m_key, L"Parent\\Named");
    m_key.SetString(L"Parent\\Sibling", L"v", L"x");

    EXPECT_TRUE(m_registry.DeleteKey(m_key.Sub(L"Whole"), L"", HKEY_CURRENT_USER));
    EXPECT_FALSE(m_key.Exists(L"Whole")) << "an empty name deletes the key path itself";

    EXPECT_TRUE(m_registry.DeleteKey(m_key.Sub(L"Parent"), L"Named", HKEY_CURRENT_USER));
    EXPECT_FALSE(m_key.Exists(L"Parent\\Named"));
    EXPECT_TRUE(m_key.Exists(L"Parent\\Sibling")) << "only the named subkey goes";

    EXPECT_FALSE(m_registry.DeleteKey(m_key.Sub(L"Missing"), L"", HKEY_CURRENT_USER));
    EXPECT_FALSE(m_registry.DeleteKey(m_key.Sub(L"Parent"), L"Missing", HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, DeleteRegKeyRemovesTheTreeInThe64BitView)
{
    FillTree(m_key, L"Tree");
    EXPECT_TRUE(m_registry.DeleteRegKey(HKEY_CURRENT_USER, m_key.Sub(L"Tree")));
    EXPECT_FALSE(m_key.Exists(L"Tree"));
    EXPECT_TRUE(m_key.Exists(nullptr));
    // A key that is already gone counts as a failure, so callers cannot treat FALSE as "still
    // there".
    EXPECT_FALSE(m_registry.DeleteRegKey(HKEY_CURRENT_USER, m_key.Sub(L"Tree")));
}

// A subkey (with a child) whose DACL denies the process's user everything:
// its delete fails however often it is tried.
class UndeletableSubKeyTest : public RegistryTest {
protected:
    void SetUp() override
    {
        m_key.SetString(L"Top\\A", L"v", L"deletable");
        m_key.SetString(L"Top\\Locked\\Child", L"v", L"x");
        // The deny entry comes first because entries are applied in order: were the entry for
        // everyone first, it would grant the access before the denial was reached. The object is
        // made here and not as a plain member because the key has to exist first. Being a member
        // of the derived class, it is destroyed before m_key, so the tree can then be removed.
        m_locked = std::make_unique<TestDacl>(HKEY_CURRENT_USER, m_key.Sub(L"Top\\Locked"),
                                              L"D:(D;;KA;;;" + ProcessUserSid() + L")(A;;KA;;;WD)");
        // Read after the lock is in place, so these are the DACLs the failed deletes must leave
        // behind. Top is recorded too, because a delete may have to open up the parent as well as
        // the subkey.
        m_topDacl = DaclOf(HKEY_CURRENT_USER, m_key.Sub(L"Top"));
        m_lockedDacl = DaclOf(HKEY_CURRENT_USER, m_key.Sub(L"Top\\Locked"));
        // A fatal failure in SetUp keeps the test body from running, so no test compares against
        // an empty baseline.
        ASSERT_FALSE(m_topDacl.empty());
        ASSERT_FALSE(m_lockedDacl.empty());
    }
    void ExpectDaclsAsTheyWere()
    {
        EXPECT_EQ(m_topDacl, DaclOf(HKEY_CURRENT_USER, m_key.Sub(L"Top")));
        EXPECT_EQ(m_lockedDacl, DaclOf(HKEY_CURRENT_USER, m_key.Sub(L"Top\\Locked")));
        EXPECT_TRUE(KeyIsThere(HKEY_CURRENT_USER, m_key.Sub(L"Top\\Locked")));
    }
    std::unique_ptr<TestDacl> m_locked;
    std::string m_topDacl, m_lockedDacl;
};

// The refused delete is tried once more and then given up: the call returns
// (a delete that kept trying would hang the test until its guard ends it).
TEST_F(UndeletableSubKeyTest, DeleteKeyStopsAtItPromptly)
{
    // Only the result, the two DACLs and the presence of Locked are checked. Whether Top\A
    // survives a delete that fails part of the way is left open.
    EXPECT_FALSE(m_registry.DeleteKey(m_key.Sub(L"Top"), L"", HKEY_CURRENT_USER));
    ExpectDaclsAsTheyWere();
}

TEST_F(UndeletableSubKeyTest, NamedDeleteAndDeleteRegKeyFailToo)
{
    // The second delete works on what the first one left, so the DACLs are checked after each to
    // show which call changed them.
    EXPECT_FALSE(m_registry.DeleteKey(m_key.Sub(L"Top"), L"Locked", HKEY_CURRENT_USER));
    ExpectDaclsAsTheyWere();
    EXPECT_FALSE(m_registry.DeleteRegKey(HKEY_CURRENT_USER, m_key.Sub(L"Top\\Locked")));
    ExpectDaclsAsTheyWere();
}

TEST_F(RegistryTest, DeleteKeyOpensUpAReadOnlySubKeyForTheRetry)
{
    m_key.SetString(L"Top\\ReadOnly\\Child", L"v", L"x");
    // This DACL has no deny entry, so access granted for the retry can take effect, unlike in
    // UndeletableSubKeyTest. The key is gone when this object is destroyed, which its destructor
    // allows for.
    TestDacl readOnly(HKEY_CURRENT_USER, m_key.Sub(L"Top\\ReadOnly"), kReadOnlyForEveryone);
    EXPECT_TRUE(m_registry.DeleteKey(m_key.Sub(L"Top"), L"", HKEY_CURRENT_USER));
    EXPECT_FALSE(m_key.Exists(L"Top"));
}

// ---- Hive files and copies

TEST_F(RegistryTest, SaveDeleteRestoreBringsTheTreeBack)
{
    ScratchFolder folder;
    FillTree(m_key, L"Saved");
    const CString saved = m_key.Sub(L"Saved");
    const std::vector<std::string> before = Snapshot(HKEY_CURRENT_USER, saved);
    const CString file = folder / L"saved.dat";
    ASSERT_TRUE(m_registry.SaveRegKeyPath(HKEY_CURRENT_USER, saved, file));
    // The comparison is exact: the archive bit alone, with no hidden, system or read-only
    // attribute on the saved file.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesW(file));

    // With the key deleted, restoring has to create it again, and that must work with and without
    // force. The last pass leaves the restored tree in place for the steps below.
    for (BOOL force : {TRUE, FALSE}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        ASSERT_TRUE(m_registry.DeleteRegKey(HKEY_CURRENT_USER, saved));
        ASSERT_FALSE(m_key.Exists(L"Saved"));
        EXPECT_TRUE(m_registry.RestoreRegKeyPath(HKEY_CURRENT_USER, saved, file, force));
        EXPECT_EQ(before, Snapshot(HKEY_CURRENT_USER, saved));
    }

    // An added value, an added subkey and a changed value: a restore that merged the file into the
    // key would leave the first two behind.
    m_key.SetString(L"Saved", L"Added", L"after the save");
    m_key.SetString(L"Saved\\A\\New", L"", L"after the save");
    m_key.SetString(L"Saved", L"Text", L"changed");
    EXPECT_TRUE(m_registry.RestoreRegKeyPath(HKEY_CURRENT_USER, saved, file, TRUE));
    EXPECT_EQ(before, Snapshot(HKEY_CURRENT_USER, saved)) << "the key holds exactly what was saved";
}

TEST_F(RegistryTest, SaveReplacesAnExistingFileAndNeedsTheKey)
{
    ScratchFolder folder;
    const CString file = folder / L"existing.dat";
    const std::vector<BYTE> junk = {'j', 'u', 'n', 'k'};
    WriteFileBytes(file, junk);
    // The key has to be checked before the old file is removed, or a mistyped key would cost the
    // user an earlier save. RegSaveKey itself refuses to write to a file that exists, so replacing
    // one means deleting it first.
    EXPECT_FALSE(m_registry.SaveRegKeyPath(HKEY_CURRENT_USER, m_key.Sub(L"Missing"), file));
    EXPECT_EQ(junk, ReadFileBytes(file)) << "nothing is deleted for a key that is not there";

    FillTree(m_key, L"Source");
    ASSERT_TRUE(m_registry.SaveRegKeyPath(HKEY_CURRENT_USER, m_key.Sub(L"Source"), file));
    EXPECT_NE(junk, ReadFileBytes(file));
    // Copy does not exist before this call. Its snapshot can equal that of Source because the
    // lines hold relative paths only.
    ASSERT_TRUE(m_registry.RestoreRegKeyPath(HKEY_CURRENT_USER, m_key.Sub(L"Copy"), file, TRUE));
    EXPECT_EQ(Snapshot(HKEY_CURRENT_USER, m_key.Sub(L"Source")), Snapshot(HKEY_CURRENT_USER, m_key.Sub(L"Copy")));
}

TEST_F(RegistryTest, RestoreOfAMissingFileFails)
{
    ScratchFolder folder;
    EXPECT_FALSE(m_registry.RestoreRegKeyPath(HKEY_CURRENT_USER, m_key.Sub(L"Target"), folder / L"none.dat", TRUE));
}

TEST_F(RegistryTest, LoadAndUnloadAHiveFile)
{
    ScratchFolder folder;
    FillTree(m_key, L"Hive");
    const CString file = folder / L"hive.dat";
    ASSERT_TRUE(m_registry.SaveRegKeyPath(HKEY_CURRENT_USER, m_key.Sub(L"Hive"), file));
    // Windows loads hives only directly below HKEY_USERS or HKEY_LOCAL_MACHINE, outside the
    // scratch tree, so the mount name must be unique and the test has to remove it itself.
    const CString mount = UniqueName(L"VeltrixTestHive-");
    ASSERT_TRUE(m_registry.LoadKey(HKEY_USERS, mount, file));
    CString text;
    EXPECT_TRUE(m_registry.Get(mount + L"\\A\\Deep", L"Leaf", text, HKEY_USERS));
    EXPECT_EQ(CString(L"deep value"), text);
    // Windows does not unload a hive while a handle into it is open, so success also shows that
    // Get closed its own. The hive must be unloaded before the test ends, since its file stays in
    // use until then and the scratch folder could not be removed.
    EXPECT_TRUE(m_registry.UnLoadKey(HKEY_USERS, mount));
    EXPECT_FALSE(m_registry.KeyExists(mount, HKEY_USERS));
    EXPECT_FALSE(m_registry.UnLoadKey(HKEY_USERS, mount));
}

TEST_F(RegistryTest, CopiesValuesOnlyOrTheWholeTree)
{
    FillTree(m_key, L"From");
    // The key Empty has a subkey but no values of its own, which the second copy below relies on.
    m_key.SetString(L"From\\Empty\\Below", L"v", L"x");

    EXPECT_TRUE(m_registry.CopyKeyUsingPreQueryKey(m_key.Sub(L"From"), m_key.Sub(L"Values"), HKEY_CURRENT_USER, HKEY_CURRENT_USER));
    std::vector<std::string> values = Snapshot(HKEY_CURRENT_USER, m_key.Sub(L"From"));
    // Drops the lines of the subkeys, "key \A" and "\A|Binary|...", by their beginnings. The line
    // "key " of the top key and its own values, which start with "|", remain.
    values.erase(std::remove_if(values.begin(), values.end(), [](const std::string& line) {
                     return line.rfind("key \\", 0) == 0 || line.rfind("\\", 0) == 0;
                 }),
                 values.end());
    EXPECT_EQ(values, Snapshot(HKEY_CURRENT_USER, m_key.Sub(L"Values"))) << "the key's own values, no subkeys";

    EXPECT_TRUE(m_registry.CopyKeyUsingPreQueryKey(m_key.Sub(L"From\\Empty"), m_key.Sub(L"EmptyCopy"), HKEY_CURRENT_USER,
                                                   HKEY_CURRENT_USER));
    EXPECT_TRUE(m_key.Exists(L"EmptyCopy")) << "a key without values is copied too";

    EXPECT_TRUE(m_registry.CopyKeyRecursive(m_key.Sub(L"From"), m_key.Sub(L"Tree"), HKEY_CURRENT_USER, HKEY_CURRENT_USER));
    EXPECT_EQ(Snapshot(HKEY_CURRENT_USER, m_key.Sub(L"From")), Snapshot(HKEY_CURRENT_USER, m_key.Sub(L"Tree")));
    // A missing source must fail before the target is created, or an empty key would be left
    // behind.
    EXPECT_FALSE(m_registry.CopyKeyRecursive(m_key.Sub(L"Missing"), m_key.Sub(L"Nowhere"), HKEY_CURRENT_USER, HKEY_CURRENT_USER));
    EXPECT_FALSE(m_key.Exists(L"Nowhere"));
}

TEST_F(RegistryTest, AdjustPermissionsMakesAReadOnlyKeyWritable)
{
    m_key.SetString(L"ReadOnly", L"v", L"x");
    TestDacl readOnly(HKEY_CURRENT_USER, m_key.Sub(L"ReadOnly"), kReadOnlyForEveryone);
    CRegistry plain;
    // Shows that the DACL really blocks writing; otherwise the second Set would prove nothing. It
    // also shows that Set, unlike DeleteValue, does not open up the key by itself.
    ASSERT_FALSE(plain.Set(m_key.Sub(L"ReadOnly"), L"v", L"y", HKEY_CURRENT_USER));
    EXPECT_TRUE(plain.AdjustPermissions(HKEY_CURRENT_USER, m_key.Sub(L"ReadOnly")));
    EXPECT_TRUE(plain.Set(m_key.Sub(L"ReadOnly"), L"v", L"y", HKEY_CURRENT_USER));
    EXPECT_FALSE(plain.AdjustPermissions(HKEY_CURRENT_USER, m_key.Sub(L"Missing")));
}
