// The map from Windows handles to the class library's objects that wrap them,
// one per kind of handle (windows, GDI objects, device contexts, menus, image
// lists). An object attached to a handle is its permanent object, the same
// one for every thread. Asked for a handle without one, FromHandle makes a
// temporary object for the asking thread; it lives until DeleteTemp runs on
// that thread (the application's idle time, a worker's end) and never
// destroys the handle.
#pragma once
#include "classlib/Types.h"
#include <map>
#include <mutex>
#include <unordered_map>

// T keeps its handle in the member Handle. A temporary object is a new T
// holding the handle (or what newTemp makes for it); it lets go of the handle
// before it is deleted.
template <class T, class H, H T::*Handle>
class CHandleMap {
public:
    explicit CHandleMap(T* (*newTemp)(H) = nullptr) : m_newTemp(newTemp) {}

    // Makes handle object's own (permanent); FALSE for a null handle or an
    // object that has one already.
    BOOL Attach(T* object, H handle)
    {
        if (!handle || object->*Handle)
            return FALSE;
        object->*Handle = handle;
        SetPermanent(handle, object);
        return TRUE;
    }

    // The object's handle, which it no longer has.
    H Detach(T* object)
    {
        H handle = object->*Handle;
        if (handle)
            RemoveHandle(handle, object);
        object->*Handle = nullptr;
        return handle;
    }

    void SetPermanent(H handle, T* object)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_permanent[handle] = object;
    }

    // Forgets the permanent object of handle, when it is object.
    void RemoveHandle(H handle, T* object)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_permanent.find(handle);
        if (found != m_permanent.end() && found->second == object)
            m_permanent.erase(found);
    }

    T* LookupPermanent(H handle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_permanent.find(handle);
        return found == m_permanent.end() ? nullptr : found->second;
    }

    T* LookupTemporary(H handle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto& temporary = m_temporary[GetCurrentThreadId()];
        auto found = temporary.find(handle);
        return found == temporary.end() ? nullptr : found->second;
    }

    // The permanent object of handle, else the calling thread's temporary one
    // (made now when there is none yet); null for a null handle.
    T* FromHandle(H handle)
    {
        if (!handle)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_lock);
        auto permanent = m_permanent.find(handle);
        if (permanent != m_permanent.end())
            return permanent->second;
        T*& temporary = m_temporary[GetCurrentThreadId()][handle];
        if (!temporary) {
            temporary = m_newTemp ? m_newTemp(handle) : new T;
            temporary->*Handle = handle;
        }
        return temporary;
    }

    // Deletes the calling thread's temporary objects.
    void DeleteTemp()
    {
        std::unordered_map<H, T*> objects;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto found = m_temporary.find(GetCurrentThreadId());
            if (found == m_temporary.end())
                return;
            objects.swap(found->second);
            m_temporary.erase(found);
        }
        for (auto& entry : objects) {
            entry.second->*Handle = nullptr;
            delete entry.second;
        }
    }

    // The temporary objects of every thread.
    size_t TemporaryCount()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        size_t count = 0;
        for (const auto& thread : m_temporary)
            count += thread.second.size();
        return count;
    }

private:
    T* (*m_newTemp)(H);
    std::mutex m_lock;
    std::unordered_map<H, T*> m_permanent;
    std::map<DWORD, std::unordered_map<H, T*>> m_temporary;
};

// Deletes the calling thread's temporary objects of every kind (called by the
// application at idle time, by a dialog's modal loop when it ends and at the
// end of every thread AfxBeginThread started).
void AfxDeleteTempMaps();
