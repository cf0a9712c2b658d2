// A handle owned by one scope and closed when it ends: the one shape of the
// owning handle types (KernelHandle.h, RegistryKey.h, FindHandle.h,
// UrlCacheFindHandle.h). Traits names the handle type, the value meaning
// "none", which values are real handles, and how one is closed.
#pragma once
#include <utility>

template <class Traits>
class OwnedHandle {
public:
    using Handle = typename Traits::Handle;

    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : m_handle(handle) {}
    ~OwnedHandle() { Close(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    explicit operator bool() const { return Traits::IsValid(m_handle); }
    // The handle, or "none" when there is no real one.
    Handle Get() const { return *this ? m_handle : Traits::None(); }
    // For the functions that hand a handle back through a pointer.
    Handle* Receive()
    {
        Close();
        return &m_handle;
    }
    // Gives the handle to the caller, who closes it.
    Handle Release() { return std::exchange(m_handle, Traits::None()); }
    void Reset(Handle handle = Traits::None())
    {
        Close();
        m_handle = handle;
    }
    void Close()
    {
        if (*this)
            Traits::Close(m_handle);
        m_handle = Traits::None();
    }

private:
    Handle m_handle = Traits::None();
};
