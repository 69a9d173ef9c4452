// The cross-process side of a named kernel object: a lock file in the per-user run-time folder, held with
// flock() by the first process that creates the name. Another process that creates the same name finds the file
// locked and reports ERROR_ALREADY_EXISTS; the lock goes with the process (also when it crashes).
//
// The file is left in place when the object closes: removing it would race with a process opening it.
#pragma once

#include <memory>
#include <string_view>

namespace detail
{

class NamedObjectLock
{
public:
    ~NamedObjectLock();
    NamedObjectLock(const NamedObjectLock&) = delete;
    NamedObjectLock& operator=(const NamedObjectLock&) = delete;

    // Takes the lock for objectName. Returns the held lock, or null with heldElsewhere = true when another
    // process holds it, or null with heldElsewhere = false when no run-time folder or lock file is usable (the
    // object is then visible in this process only).
    static std::unique_ptr<NamedObjectLock> Acquire(std::string_view objectName, bool& heldElsewhere);

private:
    explicit NamedObjectLock(int fd) : m_iFd(fd) {}
    int m_iFd;
};

} // namespace detail
