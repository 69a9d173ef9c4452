// NiRefPtr: the intrusive smart pointer of reference-counted engine objects.
//
// Holds one pointer to an object with AddRef/Release (NiRefCountedBase or anything shaped like it), or null.
// Taking an object adds a reference, letting go releases it. Assigning the held object again changes nothing.
// A pointer itself is not thread-safe; the counts it changes are.
#pragma once

#include <cstddef>
#include <utility>

template <class T> class NiRefPtr
{
public:
    NiRefPtr() = default;
    NiRefPtr(std::nullptr_t) {}

    NiRefPtr(T* pkObject) : m_pkObject(pkObject)
    {
        if (m_pkObject)
            m_pkObject->AddRef();
    }

    NiRefPtr(const NiRefPtr& kOther) : NiRefPtr(kOther.m_pkObject) {}

    template <class U> NiRefPtr(const NiRefPtr<U>& kOther) : NiRefPtr(static_cast<U*>(kOther)) {}

    // Moving hands the reference over without touching the count.
    NiRefPtr(NiRefPtr&& kOther) noexcept : m_pkObject(std::exchange(kOther.m_pkObject, nullptr)) {}

    ~NiRefPtr()
    {
        if (m_pkObject)
            m_pkObject->Release();
    }

    // The new object gains its reference before the old one is released, and the pointer already holds the
    // new object when the old one goes: releasing the old object may run destructors that drop the last other
    // reference to the new one, or that look at this very pointer.
    NiRefPtr& operator=(T* pkObject)
    {
        if (m_pkObject != pkObject)
        {
            if (pkObject)
                pkObject->AddRef();
            T* pkOld = m_pkObject;
            m_pkObject = pkObject;
            if (pkOld)
                pkOld->Release();
        }
        return *this;
    }

    NiRefPtr& operator=(const NiRefPtr& kOther) { return *this = kOther.m_pkObject; }

    template <class U> NiRefPtr& operator=(const NiRefPtr<U>& kOther) { return *this = static_cast<U*>(kOther); }

    NiRefPtr& operator=(NiRefPtr&& kOther) noexcept
    {
        if (this != &kOther)
        {
            T* pkOld = m_pkObject;
            m_pkObject = std::exchange(kOther.m_pkObject, nullptr);
            if (pkOld)
                pkOld->Release();
        }
        return *this;
    }

    NiRefPtr& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    T* operator->() const { return m_pkObject; }
    T& operator*() const { return *m_pkObject; }
    operator T*() const { return m_pkObject; }
    T* Get() const { return m_pkObject; }

    friend bool operator==(const NiRefPtr& kA, T* pkB) { return kA.m_pkObject == pkB; }
    friend bool operator==(const NiRefPtr& kA, std::nullptr_t) { return kA.m_pkObject == nullptr; }

private:
    T* m_pkObject = nullptr;
};

template <class T, class U> inline bool operator==(const NiRefPtr<T>& kA, const NiRefPtr<U>& kB)
{
    return kA.Get() == kB.Get();
}
