/*
 * Grows a temporary file until the drive is full, then rewrites it from its start once for each
 * remaining pass. WipeDrive leads: pass 0 goes through Fill, whose byte count becomes the length
 * Overwrite must cover in the later passes. One buffer of kChunk bytes serves all passes and is
 * refilled between them. A failed flush, or a failed write in Overwrite, ends the passes, and
 * closing the file gives the space back.
 */
#include "privacy/servers/FreeSpaceWipe.h"
#include <random>
#include <vector>

namespace freespace {
namespace {

constexpr DWORD kChunk = 1 << 20;
constexpr DWORD kSmallestChunk = 512;

void FillPattern(std::vector<BYTE>& buffer, int pass, std::mt19937& random)
{
    static const int kPatterns[kPasses] = {0x00, 0xFF, -1, 0x96, 0x00, 0xFF, -1};  // -1: random bytes
    if (kPatterns[pass] >= 0) {
        std::fill(buffer.begin(), buffer.end(), static_cast<BYTE>(kPatterns[pass]));
        return;
    }
    for (BYTE& byte : buffer)
        byte = static_cast<BYTE>(random());
}

// Writes the buffer's first count bytes; false when the drive is full.
bool WriteAll(HANDLE file, const BYTE* data, DWORD count)
{
    DWORD written = 0;
    return WriteFile(file, data, count, &written, nullptr) && written == count;
}

// The first pass: the file grows until no chunk, down to the smallest, fits.
ULONGLONG Fill(HANDLE file, std::vector<BYTE>& buffer)
{
    ULONGLONG total = 0;
    for (DWORD chunk = kChunk; chunk >= kSmallestChunk;) {
        if (WriteAll(file, buffer.data(), chunk)) {
            total += chunk;
            continue;
        }
        // The failed write may have left part of a chunk behind. Cutting the file back to total
        // keeps its length equal to the bytes counted, and the next try, half as large, starts
        // there.
        SetFilePointerEx(file, LARGE_INTEGER{.QuadPart = static_cast<LONGLONG>(total)}, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        chunk /= 2;
    }
    return total;
}

bool Overwrite(HANDLE file, std::vector<BYTE>& buffer, ULONGLONG length)
{
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN))
        return false;
    for (ULONGLONG done = 0; done < length;) {
        // The last chunk may be shorter: 2.5 MiB goes out as 1 MiB, 1 MiB and 512 KiB, so the file
        // does not grow here.
        const DWORD count = static_cast<DWORD>(std::min<ULONGLONG>(kChunk, length - done));
        if (!WriteAll(file, buffer.data(), count))
            return false;
        done += count;
    }
    return FlushFileBuffers(file) != FALSE;
}

} // namespace

std::wstring DriveRoot(const std::wstring& text)
{
    if (text.empty() || !iswalpha(text[0]) || (text.size() > 1 && text[1] != L':'))
        return {};
    std::wstring root(1, static_cast<wchar_t>(towupper(text[0])));
    return root + L":\\";
}

WipeResult WipeDrive(const std::wstring& drive)
{
    WipeResult result;
    const std::wstring path = drive + L"VeltrixWipe" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount()) + L".tmp";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return result;
    std::vector<BYTE> buffer(kChunk);
    std::mt19937 random(GetTickCount());
    FillPattern(buffer, 0, random);
    result.bytes = Fill(file, buffer);
    bool complete = FlushFileBuffers(file) != FALSE;
    for (int pass = 1; pass < kPasses && complete; ++pass) {
        FillPattern(buffer, pass, random);
        complete = Overwrite(file, buffer, result.bytes);
    }
    CloseHandle(file);  // deletes it
    // bytes keeps the amount filled even when a later pass failed and wiped stays false.
    result.wiped = complete;
    return result;
}

} // namespace freespace
