// A boost run's registry report file: the registry cleaner's records of what
// the run's scan found, one fixed-size record after another and nothing else.
// The scan appends; the report viewer reads. Every writer and reader of the
// file goes through CRCReportFile.
#pragma once
#include "classlib/String.h"
#include "foundation/handles/KernelHandle.h"
#include <cstddef>
#include <vector>

#pragma pack(push, 1)
// Texts UTF-16LE, NUL-terminated, zero after the NUL; integers little-endian.
// A record of zeros alone stands for a run whose scan found nothing.
struct RC_REPORT_RECORD {
    wchar_t szKey[260];
    wchar_t szValue[260];
    wchar_t szData[10];     // the data's first 8 characters
    INT32 nCategoryId;
    INT32 nKind;
};
#pragma pack(pop)
static_assert(sizeof(RC_REPORT_RECORD) == 1068);
static_assert(offsetof(RC_REPORT_RECORD, szValue) == 520);
static_assert(offsetof(RC_REPORT_RECORD, szData) == 1040);
static_assert(offsetof(RC_REPORT_RECORD, nCategoryId) == 1060);
static_assert(offsetof(RC_REPORT_RECORD, nKind) == 1064);

class CRCReportFile {
public:
    // The characters of the data a record keeps.
    static constexpr int kDataCharacters = 8;

    explicit CRCReportFile(const CString& path) : m_path(path) {}

    // The record of one finding: key and value cut to their fields, the data
    // to its first kDataCharacters characters.
    static RC_REPORT_RECORD MakeRecord(const CString& key, const CString& value, const CString& data, int categoryId,
                                       int kind);
    static bool IsEmptyRecord(const RC_REPORT_RECORD& record);

    // The file opened for writing once for a run's records (made when
    // missing, not shared while open), closed with the object.
    class Appender {
    public:
        explicit Appender(const CString& path);
        // Writes the record at the end of the file: false when the file could
        // not be opened or the record not written whole (what was written of
        // it is taken back).
        bool Append(const RC_REPORT_RECORD& record);

    private:
        KernelHandle m_file;
    };

    // One record appended through an Appender of its own.
    bool Append(const RC_REPORT_RECORD& record) const { return Appender(m_path).Append(record); }
    bool AppendEmpty() const { return Append(RC_REPORT_RECORD{}); }

    // Every whole record of the file, in order: false when it cannot be read.
    // A short last record (a writer that died) is dropped, or with
    // padShortLastRecord read zero-padded, as the report viewer shows it.
    bool ReadAll(std::vector<RC_REPORT_RECORD>& records, bool padShortLastRecord = false) const;

    // A text field of a record up to its NUL, never past the field.
    template <size_t N>
    static CString FieldText(const wchar_t (&field)[N])
    {
        size_t length = 0;
        while (length < N && field[length])
            ++length;
        return CString(field, static_cast<int>(length));
    }

    const CString& Path() const { return m_path; }

private:
    CString m_path;
};
