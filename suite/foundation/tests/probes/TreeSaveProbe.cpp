// Saves or loads a history tree file in a process of its own, for the test of
// a save on a full drive.
//   TreeSaveProbe save <path> <items>   a history of that many items; exit 0 when saved
//   TreeSaveProbe merge <path> <items>  a run of that many items merged into the file;
//                                       exit 0 unless the file could not be read
//   TreeSaveProbe load <path>           prints "ITEMS <n>"; exit 0 when loaded
#include "suite/foundation/HistoryTrees.h"
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring mode = argv[1];
    if ((mode == L"save" || mode == L"merge") && argc == 4) {
        const uint32_t items = wcstoul(argv[3], nullptr, 10);
        suite::CU2Info found(false);
        wchar_t text[64];
        for (uint32_t i = 0; i < items; ++i) {
            swprintf(text, 64, L"item %u of a full drive's history", i);
            suite::FoundItemRecord record{};
            record.texts[1] = text;
            found.AppendItem(i, record);
        }
        // A merged run goes under a second of its own.
        suite::CUU2Info numbers(false);
        numbers.AddNode(mode == L"save" ? 1 : 2, found.Detach());
        suite::CUUU2Info times(false);
        times.AddNode(suite::TimeKey::Make(2), numbers.Detach());
        suite::CSUUU2Info history(false);
        history.AddNode(suite::TextKey::Make(L""), times.Detach());
        history.Balance();
        if (mode == L"merge")
            return history.MergeIntoFile(argv[2], true, true) == suite::TreeLoad::Unreadable ? 1 : 0;
        return history.Save(argv[2], true) ? 0 : 1;
    }
    if (mode == L"load") {
        suite::CSUUU2Info history;
        if (!history.Load(argv[2], true))
            return 1;
        size_t items = 0;
        suite::ForEachInOrder(history.Root(), [&](suite::TreeNode* text) {
            suite::ForEachInOrder(static_cast<suite::TreeNode*>(text->data), [&](suite::TreeNode* time) {
                suite::ForEachInOrder(static_cast<suite::TreeNode*>(time->data), [&](suite::TreeNode* number) {
                    suite::ForEachInOrder(static_cast<suite::TreeNode*>(number->data), [&](suite::TreeNode*) { ++items; });
                });
            });
        });
        std::printf("ITEMS %zu\n", items);
        return 0;
    }
    return 2;
}
