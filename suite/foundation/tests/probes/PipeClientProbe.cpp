// A client of a suite pipe in a process of its own, for the server's tests.
//   PipeClientProbe load <pipe> <client id> <records>   whole 3776-byte records
//   PipeClientProbe half <pipe> <size>                   half a record, then waits to be killed
//   PipeClientProbe sized <pipe> <bytes> <times>         records of another size
//   PipeClientProbe silent <pipe> <connections> <ms>     connections that write nothing, held for ms
// A load record carries its client id and number at offsets 4 and 8 and a
// pattern made of both in every byte after them. Exit 0 when all was written.
#include "suite/foundation/KelCommunicator.h"
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

std::vector<BYTE> PatternRecord(size_t size, uint32_t client, uint32_t number)
{
    std::vector<BYTE> record(size < 12 ? 12 : size);
    const int32_t code = 902;
    std::memcpy(&record[0], &code, 4);
    std::memcpy(&record[4], &client, 4);
    std::memcpy(&record[8], &number, 4);
    for (size_t i = 12; i < size; ++i)
        record[i] = static_cast<BYTE>(client * 31 + number * 7 + i);
    return record;
}

HANDLE OpenRaw(const wchar_t* pipe)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE handle = CreateFileW(pipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        WaitNamedPipeW(pipe, 100);
    }
    return INVALID_HANDLE_VALUE;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4)
        return 2;
    const std::wstring mode = argv[1];
    const wchar_t* pipe = argv[2];
    if (mode == L"load" && argc == 5) {
        const uint32_t client = wcstoul(argv[3], nullptr, 10), records = wcstoul(argv[4], nullptr, 10);
        suite::CKelCommunicator link(pipe);
        for (int attempt = 0; !link.Connect() && attempt < 100; ++attempt)
            WaitNamedPipeW(pipe, 100);
        for (uint32_t number = 0; number < records; ++number)
            if (!link.SendData(PatternRecord(suite::kRequestRecordSize, client, number).data()))
                return 1;
        return 0;
    }
    if (mode == L"silent" && argc == 5) {
        // As many connections as the server takes, those refused or dropped
        // tried again ten times a second, for the whole time.
        const size_t connections = wcstoul(argv[3], nullptr, 10);
        const DWORD ms = wcstoul(argv[4], nullptr, 10), start = GetTickCount();
        std::vector<HANDLE> held(connections, INVALID_HANDLE_VALUE);
        while (GetTickCount() - start < ms) {
            for (HANDLE& h : held) {
                if (h != INVALID_HANDLE_VALUE && !PeekNamedPipe(h, nullptr, 0, nullptr, nullptr, nullptr)) {
                    CloseHandle(h);
                    h = INVALID_HANDLE_VALUE;
                }
                if (h == INVALID_HANDLE_VALUE)
                    h = CreateFileW(pipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            }
            Sleep(100);
        }
        return 0;
    }
    HANDLE handle = OpenRaw(pipe);
    if (handle == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    if (mode == L"half") {
        const size_t size = wcstoul(argv[3], nullptr, 10);
        const auto record = PatternRecord(size, 99, 0);
        if (size / 2)
            WriteFile(handle, record.data(), static_cast<DWORD>(size / 2), &written, nullptr);
        Sleep(INFINITE);
    }
    if (mode == L"sized" && argc == 5) {
        const size_t size = wcstoul(argv[3], nullptr, 10), times = wcstoul(argv[4], nullptr, 10);
        for (size_t i = 0; i < times; ++i) {
            const auto record = PatternRecord(size, 77, static_cast<uint32_t>(i));
            if (!WriteFile(handle, record.data(), static_cast<DWORD>(size), &written, nullptr))
                return 1;
        }
        FlushFileBuffers(handle);
        CloseHandle(handle);
        return 0;
    }
    return 2;
}
