// CComPtr: one owned reference of a COM interface. The destructor releases
// it; Attach takes over a reference, Detach hands it on, and the address-of
// operator gives a creating call (CoCreateInstance, QueryInterface) the place
// for a new one, releasing the old first. No copies: a reference has one owner.
#pragma once
#include <unknwn.h>
#include <utility>

template <class T>
class CComPtr {
public:
    CComPtr() = default;
    explicit CComPtr(T* taken) : m_p(taken) {}
    ~CComPtr() { Release(); }
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    CComPtr(CComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != &other)
            Attach(std::exchange(other.m_p, nullptr));
        return *this;
    }

    void Release()
    {
        if (T* held = std::exchange(m_p, nullptr))
            held->Release();
    }
    void Attach(T* taken)
    {
        Release();
        m_p = taken;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T** operator&()
    {
        Release();
        return &m_p;
    }
    // The place for a new reference, as the void** a creating call takes.
    void** Out() { return reinterpret_cast<void**>(operator&()); }

private:
    T* m_p = nullptr;
};
