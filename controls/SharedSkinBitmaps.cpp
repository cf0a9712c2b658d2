#include "controls/SharedSkinBitmaps.h"
#include "classlib/WinApp.h"
#include "classlib/Sync.h"
#include <map>
#include <utility>

namespace {

class SkinBitmapCache {
public:
    ~SkinBitmapCache()
    {
        for (const auto& [key, bitmap] : m_bitmaps)
            ::DeleteObject(bitmap);
    }

    HBITMAP Get(HINSTANCE module, UINT id)
    {
        CSingleLock lock(&m_lock, TRUE);
        auto found = m_bitmaps.find({module, id});
        if (found != m_bitmaps.end())
            return found->second;
        HBITMAP bitmap = ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
        if (bitmap) // a failed load is tried again on the next request
            m_bitmaps.emplace(std::make_pair(module, id), bitmap);
        return bitmap;
    }

private:
    CCriticalSection m_lock;
    std::map<std::pair<HINSTANCE, UINT>, HBITMAP> m_bitmaps;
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
    return Cache().Get(module ? module : AfxGetResourceHandle(), id);
}
