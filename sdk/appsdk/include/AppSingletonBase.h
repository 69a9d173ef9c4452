// AppSingletonBase: base of the game's manager singletons.
//
// Each class T derived as AppSingletonBase<T> has its own static instance pointer. The class's creating accessor
// (GetInstance) news the object and sets the pointer; only one instance may exist at a time (the constructor
// asserts that none does), and the destructor clears the pointer, so deleting the instance (DestroyInstance)
// lets a later GetInstance create a fresh one. Main thread only; no locking.
#pragma once

#include <cassert>

template <class T> class AppSingletonBase
{
public:
    // The instance or null, without creating it.
    static T* GetInstancePointer() { return ms_pkInstance; }
    // Deletes the instance when there is one.
    static void DestroyInstance() { delete ms_pkInstance; }

protected:
    AppSingletonBase() { assert(!ms_pkInstance); }
    virtual ~AppSingletonBase()
    {
        assert(ms_pkInstance);
        ms_pkInstance = nullptr;
    }
    AppSingletonBase(const AppSingletonBase&) = delete;
    AppSingletonBase& operator=(const AppSingletonBase&) = delete;

    static inline T* ms_pkInstance = nullptr;
};
