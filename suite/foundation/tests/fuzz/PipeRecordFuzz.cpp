// Fuzz program of the pipe records: each input is one message written to a
// real pipe server of the suite's request size (CKelCommunicatorServer) and,
// when delivered, read as the readers of the records read it (the text
// fields, the category mask, the reply pipe). Seeds: records as their writers
// make them (registry cleaner requests with texts, a mask and a reply pipe,
// an antivirus event). Its own mutations know the layout: a text field
// without its terminator or filled to its width, another message code, the
// mask, the reply pipe's name unterminated or of another form, the message a
// byte short or long, or two records in one. Rules: a message is delivered
// exactly when it is one record and then as it was written; a text field
// read is one the writer could write and writes back the same; the mask's ids
// are the registry cleaner's; a reply pipe read is a pipe name that writes
// back the same.
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/RecordText.h"
#include "testsupport/fuzz/FuzzDriver.h"
#include <cstring>
#include <mutex>

using namespace suite;

namespace {

using fuzz::Input;
constexpr size_t kSize = kRequestRecordSize;
constexpr int32_t kMarkerCode = 0x7FFFFFF0;

struct Field {
    size_t offset, units;
};
const Field kTextFields[] = {
    {offsetof(RCPipeRecord, key), 520},           {offsetof(RCPipeRecord, valueName), 260},
    {offsetof(RCPipeRecord, data), 520},          {offsetof(RCPipeRecord, categoryOrBackup), 260},
    {offsetof(RCPipeRecord, categoryName), 260},  {offsetof(ThreatRecord, firstText), 520},
    {offsetof(ThreatRecord, secondText), 260},
};

Input RegistryRequest(int32_t code, const wchar_t* key, const wchar_t* value, const std::wstring& reply)
{
    Input bytes(kSize, 0);
    auto* rc = reinterpret_cast<RCPipeRecord*>(bytes.data());
    rc->code = code;
    EncodeCategoryMask({0, 3, 13, 19}, rc->categoryMask);
    rc->categoryId = 13;
    rc->entryCount = 1;
    rc->valueType = 1;
    WriteRecordText(rc->key, CString(key));
    WriteRecordText(rc->valueName, CString(value));
    WriteRecordText(rc->data, CString(L"C:\\Program Files\\x.exe"));
    WriteRecordText(rc->categoryOrBackup, CString(L"C:\\Program Files\\Veltrix\\Backup\\a.dat"));
    WriteRecordText(rc->categoryName, CString(L"Deep Scan"));
    if (!reply.empty())
        SetReplyPipe(bytes.data(), reply);
    return bytes;
}

std::vector<Input> Seeds()
{
    std::vector<Input> seeds{
        RegistryRequest(kStartRegistryScan, L"", L"", L""),
        RegistryRequest(kFixRegistryEntry, L"HKEY_CURRENT_USER\\Software\\Fuzz", L"Run", L""),
        RegistryRequest(kRecoverRegistryEntry, L"HKEY_LOCAL_MACHINE\\Software\\Fuzz", L"-",
                        L"\\\\.\\pipe\\{0E1F2A3B-4C5D-6E7F-8091-A2B3C4D5E6F7}"),
    };
    Input threat(kSize, 0);
    auto* t = reinterpret_cast<ThreatRecord*>(threat.data());
    t->code = kAntivirusScanFinished;
    WriteRecordText(t->firstText, CString(L"C:\\Users\\u\\Downloads\\x.exe"));
    WriteRecordText(t->secondText, CString(L"Malware.Generic.512"));
    seeds.push_back(threat);
    return seeds;
}

void Mutate(Input& bytes, fuzz::Random& random)
{
    if (bytes.size() < kSize) {
        bytes.resize(kSize, 0);
        return;
    }
    const Field& field = kTextFields[random.Below(std::size(kTextFields))];
    switch (random.Below(6)) {
    case 0:  // a text field without its terminator, or filled to its width
        for (size_t unit = random.Below(field.units); unit < field.units; ++unit)
            fuzz::Poke(bytes, field.offset + 2 * unit, random.OneIn(8) ? 0xD800 : L'A' + unit % 26, 2);
        if (random.OneIn(2))
            fuzz::Poke(bytes, field.offset + 2 * (field.units - 1), 0, 2);
        break;
    case 1: {  // another code
        static const int32_t codes[] = {kExitRequest, kStartRegistryScan, kRegistryEntryFound, kFixRegistryEntry,
                                        kRecoverRegistryEntry, kIgnoreRegistryEntry, kIgnoreListEntry,
                                        kUnignoreRegistryEntry, kAntivirusScanFinished, 0, -1, 99, 100, 199};
        fuzz::Poke(bytes, 0, static_cast<uint32_t>(codes[random.Below(std::size(codes))]), 4);
        break;
    }
    case 2:  // the mask
        fuzz::Poke(bytes, offsetof(RCPipeRecord, categoryMask), random.Next(), 3);
        break;
    case 3: {  // the reply pipe: unterminated, another form, or a name filling the field
        const size_t at = kReplyPipeOffset;
        static const wchar_t* names[] = {L"\\\\.\\pipe\\", L"\\\\server\\pipe\\x", L"C:\\x", L"\\\\.\\pipe\\a\\b",
                                         L"\\\\.\\PIPE\\x"};
        std::wstring name = names[random.Below(std::size(names))];
        if (random.OneIn(3))
            name.append(kReplyPipeUnits - name.size() - random.Below(2), L'x');
        for (size_t unit = 0; unit < kReplyPipeUnits; ++unit)
            fuzz::Poke(bytes, at + 2 * unit, unit < name.size() ? name[unit] : 0, 2);
        break;
    }
    case 4:  // a byte short or long
        if (random.OneIn(2))
            bytes.pop_back();
        else
            bytes.push_back(static_cast<BYTE>(random.Next()));
        break;
    default: {  // two records in one message
        Input twice(bytes);
        twice.insert(twice.end(), bytes.begin(), bytes.end());
        bytes.swap(twice);
        break;
    }
    }
}

// What the server delivered, up to the marker record that follows each input.
class Delivered {
public:
    Delivered() : m_marker(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Delivered() { CloseHandle(m_marker); }
    void Take(const BYTE* record)
    {
        if (!record)
            return;
        int32_t code = 0;
        std::memcpy(&code, record, 4);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (code == kMarkerCode)
            SetEvent(m_marker);
        else
            m_records.emplace_back(record, record + kSize);
    }
    bool WaitForMarker() { return WaitForSingleObject(m_marker, 10000) == WAIT_OBJECT_0; }
    std::vector<Input> TakeAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_records);
    }

private:
    HANDLE m_marker;
    std::mutex m_mutex;
    std::vector<Input> m_records;
};

void CheckFields(const Input& record)
{
    for (const Field& field : kTextFields) {
        wchar_t units[520];
        std::memcpy(units, record.data() + field.offset, field.units * 2);
        CString text;
        const bool read = ReadRecordText(units, field.units, text);
        bool terminated = false;
        for (size_t i = 0; i < field.units && !terminated; ++i)
            terminated = units[i] == 0;
        if (read != terminated)
            fuzz::Fail("a text field read against its terminator");
        if (!read)
            continue;
        wchar_t written[520];
        if (!WriteRecordText(written, field.units, text) || CString(written) != text)
            fuzz::Fail("a text read that its writer cannot write back");
    }
    uint8_t mask[3];
    std::memcpy(mask, record.data() + offsetof(RCPipeRecord, categoryMask), 3);
    for (int id : DecodeCategoryMask(mask))
        if (id < 0 || id >= kRegistryCategoryCount)
            fuzz::Fail("a category id outside the registry cleaner's");
    const std::wstring reply = ReplyPipeOf(record.data());
    if (!reply.empty()) {
        Input envelope(kSize, 0);
        SetReplyPipe(envelope.data(), reply);
        if (ReplyPipeOf(envelope.data()) != reply || reply.rfind(L"\\\\.\\pipe\\", 0) != 0)
            fuzz::Fail("a reply pipe read that is no pipe name or does not write back");
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring pipe = L"\\\\.\\pipe\\VeltrixFuzz-" + std::to_wstring(GetCurrentProcessId());
    Delivered delivered;
    CKelCommunicatorServer server(pipe.c_str(), [&](const BYTE* r) { delivered.Take(r); }, static_cast<int>(kSize));
    if (!server.Run())
        return 1;
    HANDLE client = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (client == INVALID_HANDLE_VALUE)
        return 1;
    Input marker(kSize, 0);
    fuzz::Poke(marker, 0, static_cast<uint32_t>(kMarkerCode), 4);
    fuzz::Target target{"pipe-record", Seeds(), Mutate, [&](const Input& message) {
                            DWORD written = 0;
                            BYTE none = 0;
                            WriteFile(client, message.empty() ? &none : message.data(),
                                      static_cast<DWORD>(message.size()), &written, nullptr);
                            WriteFile(client, marker.data(), static_cast<DWORD>(kSize), &written, nullptr);
                            if (!delivered.WaitForMarker())
                                fuzz::Fail("the server took no record after this message");
                            const std::vector<Input> records = delivered.TakeAll();
                            const bool oneRecord = message.size() == kSize;
                            if (records.size() != (oneRecord ? 1u : 0u) || (oneRecord && records[0] != message))
                                fuzz::Fail("a message delivered that is not one record, or not as written");
                            for (const Input& record : records)
                                CheckFields(record);
                            return oneRecord ? fuzz::Outcome::Read : fuzz::Outcome::Refused;
                        }};
    const int result = fuzz::Main(argc, argv, target);
    CloseHandle(client);
    server.StopServer();
    return result;
}
