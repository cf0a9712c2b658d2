// A kernel object handle owned by one scope and closed when it ends. Null and
// INVALID_HANDLE_VALUE (what the snapshot functions give on failure) both mean
// "none".
#pragma once
#include "classlib/Types.h"
#include <utility>

class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : m_handle(handle) {}
    ~KernelHandle() { Close(); }
    KernelHandle(KernelHandle&& other) noexcept : m_handle(other.Release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    explicit operator bool() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return *this ? m_handle : nullptr; }
    // For the functions that hand a handle back through a pointer.
    HANDLE* Receive()
    {
        Close();
        return &m_handle;
    }
    // Gives the handle to the caller, who closes it.
    HANDLE Release() { return std::exchange(m_handle, nullptr); }
    void Reset(HANDLE handle = nullptr)
    {
        Close();
        m_handle = handle;
    }
    void Close()
    {
        if (*this)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};
