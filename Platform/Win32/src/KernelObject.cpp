/*
 * Maps HANDLE values to shared kernel objects through one process-wide table. InsertHandle turns a
 * slot number into a handle, LookupHandle and RemoveHandle decode it again, and CloseHandle and
 * DuplicateHandle are built on them. An object lives while a handle or a caller still refers to
 * it. The table has its own lock, separate from KernelLock().
 */
#include "KernelObject.h"

#include <deque>
#include <vector>

#include "NamedObjectLock.h"

namespace detail
{

KernelObject::~KernelObject() = default;

namespace
{
struct HandleTable
{
    std::mutex lock;
    std::vector<std::shared_ptr<KernelObject>> slots;
    std::deque<size_t> freeSlots;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // lives until exit: handles may be closed from static destructors
    return *table;
}

// Reverses the encoding of InsertHandle: slot 1 is handle (1 + 1) << 2 = 8, and 8 gives (8 >> 2) -
// 1 = 1. Zero and values with a low bit set, such as INVALID_HANDLE_VALUE, are refused.
bool SlotOf(HANDLE handle, size_t& slot)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || (value & 3) != 0 || value > (uintptr_t{1} << 30))
        return false;
    slot = (value >> 2) - 1;
    return true;
}
} // namespace

std::mutex& KernelLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& KernelSignal()
{
    static std::condition_variable* signal = new std::condition_variable;
    return *signal;
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    size_t slot;
    if (!table.freeSlots.empty())
    {
        // The slot freed longest ago goes first, which delays the return of a recently closed
        // handle value.
        slot = table.freeSlots.front();
        table.freeSlots.pop_front();
        table.slots[slot] = std::move(object);
    }
    else
    {
        slot = table.slots.size();
        table.slots.push_back(std::move(object));
    }
    return reinterpret_cast<HANDLE>((slot + 1) << 2);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    size_t slot;
    if (!SlotOf(handle, slot))
        return nullptr;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return slot < table.slots.size() ? table.slots[slot] : nullptr;
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle)
{
    size_t slot;
    if (!SlotOf(handle, slot))
        return nullptr;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // An empty slot is refused: queued as free twice, it would later give two objects the same
    // handle.
    if (slot >= table.slots.size() || !table.slots[slot])
        return nullptr;
    // Moved out to the caller, so a last reference is dropped after the table lock is released.
    std::shared_ptr<KernelObject> object = std::move(table.slots[slot]);
    table.slots[slot].reset();
    table.freeSlots.push_back(slot);
    return object;
}

} // namespace detail

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject)
{
    std::shared_ptr<detail::KernelObject> object = detail::LookupHandle(hObject);
    // Find handles are refused here and stay in the table.
    if (!object || object->Kind() == detail::ObjectKind::Find)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    detail::RemoveHandle(hObject);
    return TRUE;
}

extern "C" BOOL WINAPI DuplicateHandle(HANDLE, HANDLE hSourceHandle, HANDLE, LPHANDLE lpTargetHandle, DWORD, BOOL,
                                       DWORD dwOptions)
{
    std::shared_ptr<detail::KernelObject> object = detail::LookupHandle(hSourceHandle);
    if (!object || lpTargetHandle == nullptr)
    {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpTargetHandle = detail::InsertHandle(object);
    // Closed only after the insertion, so the new handle never has the source's value.
    if ((dwOptions & DUPLICATE_CLOSE_SOURCE) != 0)
        detail::RemoveHandle(hSourceHandle);
    return TRUE;
}
