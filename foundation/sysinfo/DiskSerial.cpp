// The serial numbers of the fixed disks, from the drives' IDENTIFY data: first
// through SMART on the physical drives, then through the SCSI miniport of the
// IDE ports, on Windows 9x through the Tollgrain library. Devices open only
// with administrator rights; a device that does not open is passed over.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/logs/Log.h"
#include "foundation/ProgramFolderLibrary.h"
#include "foundation/sysinfo/SystemInfoText.h"
#include <ntddscsi.h>
#include <array>
#include <cstring>
#include <vector>

namespace {

using IdentifyData = std::array<WORD, 256>;

const DWORD kIdentifyBufferSize = 1024;                                                // the request's buffer size
// SENDCMDINPARAMS and SENDCMDOUTPARAMS both end in a one-byte array where the data start, so the
// header alone is one byte less than sizeof: 33 - 1 = 32 here, 17 - 1 = 16 for the answer.
const DWORD kIdentifyRequestSize = sizeof(SENDCMDINPARAMS) - 1;                          // 32 bytes sent
const DWORD kIdentifyAnswerOffset = sizeof(SENDCMDOUTPARAMS) - 1;                        // 16: where the data begin
const DWORD kIdentifyAnswerSize = kIdentifyAnswerOffset + kIdentifyBufferSize;           // 1040
const DWORD kMiniportIdentify = 0x1B0501;                                                // IOCTL_SCSI_MINIPORT_IDENTIFY
const DWORD kMiniportDataLength = sizeof(SENDCMDOUTPARAMS) + kIdentifyBufferSize;        // 1041
const DWORD kMiniportBufferSize = sizeof(SRB_IO_CONTROL) + kMiniportDataLength;          // 1069
const DWORD kMiniportRequestSize = sizeof(SRB_IO_CONTROL) + kIdentifyRequestSize;        // 60
const int kModelNumberWord = 27;

// The drivers read and write these records at fixed offsets, so a change of packing or of a record
// has to stop the build.
static_assert(sizeof(GETVERSIONINPARAMS) == 24 && kIdentifyRequestSize == 32 && kIdentifyAnswerSize == 1040 &&
              sizeof(SRB_IO_CONTROL) == 28 && kMiniportBufferSize == 1069 && kMiniportRequestSize == 60);

// A device opened for reading and writing, shared.
KernelHandle OpenDevice(LPCWSTR path)
{
    return KernelHandle(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
}

// Copies 512 bytes, so at least that many must follow data; both callers pass an offset with 1024
// or more bytes of buffer behind it.
IdentifyData IdentifyAt(const BYTE* data)
{
    IdentifyData identify{};
    memcpy(identify.data(), data, sizeof(identify));
    return identify;
}

} // namespace

CString CCPUInfo::GetDiskSerialNo()
{
    return Unlogged(CString(), [&] {
        // _PrintIdeInfo appends to the list, so without this a second call would repeat the
        // serials of the first.
        m_strDiskSerials.Empty();
        _GetHardDriveComputerID();
        return m_strDiskSerials == L"$" ? CString() : m_strDiskSerials;
    });
}

bool CCPUInfo::_GetHardDriveComputerID()
{
    return Guarded({L"CCPUInfo::_GetHardDriveComputerID"}, false, [&] {
        // The || takes the SCSI route just when no physical drive answered; running both could
        // list the same drive twice.
        bool found = _ReadPhysicalDriveInNT() || _ReadIdeDriveAsScsiDriveInNT();
        CString tag = GetOSVerTag();
        // On these systems the third route replaces both earlier results: found is overwritten,
        // and _ReadDrivePortsInWin9X assigns the list instead of appending to it.
        if (tag == L"Windows 95" || tag == L"Windows 98" || tag == L"Windows ME")
            found = _ReadDrivePortsInWin9X();
        return found;
    });
}

bool CCPUInfo::_ReadPhysicalDriveInNT()
{
    return Guarded({L"CCPUInfo::_ReadPhysicalDriveInNT"}, false, [&] {
        bool found = false;
        for (BYTE drive = 0; drive < 4; ++drive) {
            CString path;
            path.Format(L"\\\\.\\PhysicalDrive%d", drive);
            const KernelHandle device = OpenDevice(path);
            if (!device)
                continue;
            GETVERSIONINPARAMS version{};
            DWORD got = 0;
            if (!DeviceIoControl(device.Get(), SMART_GET_VERSION, nullptr, 0, &version, sizeof(version), &got, nullptr) ||
                version.bIDEDeviceMap == 0)
                continue;
            // Bits 4 to 7 of the map mark ATAPI devices, which need their own identify command.
            // With a map of 0x21, drive 1 gives (0x21 >> 5) & 1 = 1 and so ATAPI_ID_CMD, while
            // drive 0 gives (0x21 >> 4) & 1 = 0 and so ID_CMD.
            BYTE command = ((version.bIDEDeviceMap >> (drive + 4)) & 1) ? ATAPI_ID_CMD : ID_CMD;
            SENDCMDINPARAMS request{};
            std::vector<BYTE> answer(kIdentifyAnswerSize);
            auto* answerRecord = reinterpret_cast<SENDCMDOUTPARAMS*>(answer.data());
            if (!_DoIDENTIFY(device.Get(), &request, answerRecord, command, drive, &got))
                continue;
            IdentifyData identify = IdentifyAt(answer.data() + kIdentifyAnswerOffset);
            _PrintIdeInfo(identify.data());
            found = true;
        }
        return found;
    });
}

// Sets the drive registers and sends the request. The caller passes a zeroed request, as the
// reserved fields are not set here, and answer must point to kIdentifyAnswerSize bytes, far more
// than the 17 of its declared type.
bool CCPUInfo::_DoIDENTIFY(HANDLE device, SENDCMDINPARAMS* request, SENDCMDOUTPARAMS* answer, BYTE command,
                           BYTE driveNumber, DWORD* bytesReturned)
{
    return Guarded({L"CCPUInfo::_DoIDENTIFY"}, false, [&] {
        request->cBufferSize = kIdentifyBufferSize;
        request->irDriveRegs.bFeaturesReg = 0;
        request->irDriveRegs.bSectorCountReg = 1;
        request->irDriveRegs.bSectorNumberReg = 1;
        request->irDriveRegs.bCylLowReg = 0;
        request->irDriveRegs.bCylHighReg = 0;
        // Bit 4 picks the second drive of a cable: drives 0 and 2 get 0xA0, drives 1 and 3 get
        // 0xB0.
        request->irDriveRegs.bDriveHeadReg = (driveNumber & 1) ? 0xB0 : 0xA0;
        request->irDriveRegs.bCommandReg = command;
        request->bDriveNumber = driveNumber;
        return DeviceIoControl(device, SMART_RCV_DRIVE_DATA, request, kIdentifyRequestSize, answer,
                               kIdentifyAnswerSize, bytesReturned, nullptr) != FALSE;
    });
}

bool CCPUInfo::_ReadIdeDriveAsScsiDriveInNT()
{
    return Guarded({L"CCPUInfo::_ReadIdeDriveAsScsiDriveInNT"}, false, [&] {
        bool found = false;
        for (int port = 0; port < 2; ++port) {
            try {
                // The call stands before found, so a hit on port 0 does not keep port 1 from being
                // read.
                found = _ReadIdeDriveOnScsiPort(port) || found;
            } catch (...) {
                AddLogEntry(L"#### Exception caught in _ReadIdeDriveAsScsiDriveInNT");
                break;
            }
        }
        return found;
    });
}

// One SCSI port of the walk above; its exceptions end the walk there.
bool CCPUInfo::_ReadIdeDriveOnScsiPort(int port)
{
    CString path;
    path.Format(L"\\\\.\\Scsi%d:", port);
    const KernelHandle device = OpenDevice(path);
    if (!device)
        return false;
    bool found = false;
    for (BYTE drive = 0; drive < 2; ++drive) {
        // The buffer carries the request in and the answer out, so each drive starts with a new
        // zeroed one.
        std::vector<BYTE> buffer(kMiniportBufferSize);
        auto* control = reinterpret_cast<SRB_IO_CONTROL*>(buffer.data());
        control->HeaderLength = sizeof(SRB_IO_CONTROL);
        memcpy(control->Signature, "SCSIDISK", sizeof(control->Signature));
        control->Timeout = 10000;
        control->ControlCode = kMiniportIdentify;
        control->Length = kMiniportDataLength;
        auto* request = reinterpret_cast<SENDCMDINPARAMS*>(buffer.data() + sizeof(SRB_IO_CONTROL));
        request->irDriveRegs.bCommandReg = ID_CMD;
        request->bDriveNumber = drive;
        DWORD got = 0;
        if (!DeviceIoControl(device.Get(), IOCTL_SCSI_MINIPORT, buffer.data(), kMiniportRequestSize, buffer.data(),
                             kMiniportBufferSize, &got, nullptr))
            continue;
        // The answer record overwrites the request right behind the header, so the identify data
        // begin at byte 28 + 16 = 44.
        IdentifyData identify = IdentifyAt(buffer.data() + sizeof(SRB_IO_CONTROL) + kIdentifyAnswerOffset);
        // This word lies at byte 44 + 2 * 27 = 98, past the 60 bytes of the request, so it is
        // still zero when the driver succeeds without writing data; such a position is passed
        // over.
        if (identify[kModelNumberWord] == 0)
            continue;
        _PrintIdeInfo(identify.data());
        found = true;
    }
    return found;
}

bool CCPUInfo::_ReadDrivePortsInWin9X()
{
    return Guarded({L"CCPUInfo::_ReadDrivePortsInWin9X"}, false, [&] {
        CProgramFolderLibrary tollgrain(L"Tollgrain.dll");
        // The library gives the serial list as a narrow text of its own.
        auto getHardDisk = tollgrain.Export<LPCSTR (*)()>("GetHardDiskForWin98");
        // A missing export leaves serials null and so the list empty. The text belongs to the
        // library, so it is copied into the member while tollgrain is still in scope.
        LPCSTR serials = getHardDisk ? getHardDisk() : nullptr;
        m_strDiskSerials = serials ? CString(serials) : CString();
        return !m_strDiskSerials.IsEmpty();
    });
}

void CCPUInfo::_PrintIdeInfo(const WORD* identify)
{
    Guarded({L"CCPUInfo::_PrintIdeInfo"}, [&] {
        m_strLastDiskSerial = _ConvertToString(identify, 10, 19);
        // The separator goes in only when the list already has text, so "A1" and then "B2" become
        // "A1$B2".
        if (!m_strDiskSerials.IsEmpty())
            m_strDiskSerials += L"$";
        m_strDiskSerials += m_strLastDiskSerial;
    });
}

CString CCPUInfo::_ConvertToString(const WORD* identify, int firstWord, int lastWord)
{
    return Guarded({L"CCPUInfo::_ConvertToString"}, CString(),
                   [&] { return IdentifyWordsText(identify, firstWord, lastWord); });
}
