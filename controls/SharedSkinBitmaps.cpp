/*
 * Keeps one process-wide cache of skin bitmaps and mask regions behind a mutex. A bitmap request
 * looks up module and id, loads on a miss and stores the handle only if the load worked. A region
 * request looks up the mask's handle, runs make on a miss and stores that master. The caller gets
 * a fresh copy to own, and the master stays here.
 */
#include "controls/SharedSkinBitmaps.h"
#include "classlib/WinApp.h"
#include <map>
#include <mutex>
#include <utility>

namespace {

class SkinBitmapCache {
public:
    ~SkinBitmapCache()
    {
        for (const auto& [key, bitmap] : m_bitmaps)
            ::DeleteObject(bitmap);
        for (const auto& [mask, region] : m_regions)
            ::DeleteObject(region);
    }

    HBITMAP Get(HINSTANCE module, UINT id)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_bitmaps.find({module, id});
        if (found != m_bitmaps.end())
            return found->second;
        HBITMAP bitmap = ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
        if (bitmap) // a failed load is tried again on the next request
            m_bitmaps.emplace(std::make_pair(module, id), bitmap);
        return bitmap;
    }

    HRGN RegionCopy(HBITMAP mask, const std::function<HRGN()>& make)
    {
        // The lock is held while make runs, so make must not call back into this cache: the mutex
        // is not recursive.
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_regions.find(mask);
        if (found == m_regions.end()) {
            HRGN region = make();
            if (!region)
                return nullptr;
            found = m_regions.emplace(mask, region).first;
        }
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        if (copy && ::CombineRgn(copy, found->second, nullptr, RGN_COPY) == ERROR) {
            ::DeleteObject(copy);
            copy = nullptr;
        }
        return copy;
    }

private:
    std::mutex m_lock;
    std::map<std::pair<HINSTANCE, UINT>, HBITMAP> m_bitmaps;
    std::map<HBITMAP, HRGN> m_regions;
};

SkinBitmapCache& Cache()
{
    static SkinBitmapCache cache;
    return cache;
}

} // namespace

HBITMAP SharedSkinBitmap(HINSTANCE module, UINT id)
{
    if (id == 0)
        return nullptr;
    // Null is resolved before the lookup, so it shares an entry with the same module given
    // explicitly.
    return Cache().Get(module ? module : AfxGetResourceHandle(), id);
}

HRGN SharedSkinRegionCopy(HBITMAP mask, const std::function<HRGN()>& make)
{
    return mask ? Cache().RegionCopy(mask, make) : nullptr;
}
