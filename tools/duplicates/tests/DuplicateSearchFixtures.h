// Planted trees for the duplicate search tests: files made with their
// folders, the rows' groups as sorted relative paths, a search of one folder.
#pragma once
#include "testsupport/TestSupport.h"
#include "tools/duplicates/DuplicateFinder.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace duplicatetests {

using testsupport::ScratchFolder;

inline std::vector<BYTE> Bytes(const char* text) { return std::vector<BYTE>(text, text + strlen(text)); }

inline void Plant(const ScratchFolder& root, LPCWSTR relative, const char* content)
{
    CString path = root / relative;
    for (int slash = path.Find(L'\\', 3); slash > 0; slash = path.Find(L'\\', slash + 1))
        CreateDirectoryW(path.Left(slash), nullptr);
    testsupport::WriteFileBytes(path, Bytes(content));
}

// The groups of the rows as sets of paths relative to root, in row order.
inline std::vector<std::vector<CString>> Groups(CDuplicateFinder& finder, const ScratchFolder& root)
{
    std::map<int, std::vector<CString>> byGroup;
    std::vector<int> order;
    for (const auto& row : finder.Rows()) {
        if (!byGroup.count(row.group))
            order.push_back(row.group);
        byGroup[row.group].push_back(row.record.filePath.Mid(root.Path().GetLength()));
    }
    std::vector<std::vector<CString>> groups;
    for (int group : order) {
        auto paths = byGroup[group];
        std::sort(paths.begin(), paths.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
        groups.push_back(paths);
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.front().Compare(b.front()) < 0; });
    return groups;
}

inline DUPLICATE_SEARCH_REQUEST FolderRequest(const ScratchFolder& root, std::vector<CString> excludes = {})
{
    DUPLICATE_SEARCH_REQUEST request;
    request.mode = DuplicateSourceMode::BrowsedFolder;
    CString folder = root.Path();
    request.folder = folder.Left(folder.GetLength() - 1);
    request.excludeRows = std::move(excludes);
    return request;
}

class DuplicateSearch : public ::testing::Test {
protected:
    ScratchFolder program; // holds DuplicateTempDB
    ScratchFolder tree;
};

} // namespace duplicatetests
