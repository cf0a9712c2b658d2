// A program of the suite's kind that faults under the suite's crash handlers.
// Its log and dump land beside it.
//   CrashProbe            reads through a null pointer on its main thread
//   CrashProbe callback   its own pipe server's callback reads through a null
//                         pointer, on the listener thread, when its own client
//                         sends a record
//   CrashProbe undumped   the fault comes inside a guarded operation that asks
//                         for no dump
#include "suite/foundation/CrashDump.h"
#include "suite/foundation/GuardedOperation.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include <string>
#include <vector>

namespace {

int Fault()
{
    volatile int* nowhere = nullptr;
    return *nowhere;
}

int FaultInTheServersCallback()
{
    const std::wstring pipe = L"\\\\.\\pipe\\VeltrixCrashProbe" + std::to_wstring(GetCurrentProcessId());
    suite::CKelCommunicatorServer server(pipe.c_str(), [](const BYTE*) { Fault(); },
                                         static_cast<int>(suite::kRequestRecordSize));
    if (!server.Run())
        return 3;
    suite::CKelCommunicator client(pipe.c_str(), true);
    std::vector<BYTE> record(suite::kRequestRecordSize);
    if (!client.SendData(record.data()))
        return 4;
    Sleep(30000);
    return 5;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    suite::InstallCrashHandlers();
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"callback")
        return FaultInTheServersCallback();
    if (mode == L"undumped") {
        suite::CGuardedOperation guard(L"Communicator Close Mode", false);
        return Fault();
    }
    return Fault();
}
