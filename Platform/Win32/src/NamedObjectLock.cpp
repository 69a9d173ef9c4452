/*
 * Gives a named object a lock file that other processes of the same user can find. Acquire picks
 * the private folder, derives the file name from the object name and tries an exclusive flock()
 * without waiting. Processes notice each other only when they arrive at the same folder and file
 * name.
 */
#include "NamedObjectLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Win32Detail.h"

namespace detail
{

namespace
{
// A folder we may put lock files in: a real folder (not a link) owned by us, private to us.
bool UsableRuntimeFolder(const std::string& folder)
{
    // An existing folder is fine, as the checks below judge it. Only the last level is created, so
    // a missing parent fails.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    // lstat does not follow a link, so a link under this name fails the folder test.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

// FNV-1a, computed here because every process must get the same value for the same name; std::hash
// does not promise that.
uint64_t Fnv1a64(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
} // namespace

std::string RuntimeFolder()
{
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/')
    {
        std::string folder = std::string(xdg) + "/taluvesta";
        if (UsableRuntimeFolder(folder))
            return folder;
    }
    std::string folder = "/tmp/taluvesta-" + std::to_string(geteuid());
    return UsableRuntimeFolder(folder) ? folder : std::string();
}

// Escapes other bytes as '_' and two hex digits: "a_b" becomes "obj-a_5fb.lock". Since '_' is
// escaped too, short names cannot collide.
std::string LockFileNameFor(std::string_view objectName)
{
    static const char kHex[] = "0123456789abcdef";
    std::string encoded = "obj-";
    for (unsigned char c : objectName)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain)
        {
            encoded += static_cast<char>(c);
        }
        else
        {
            encoded += '_';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    constexpr size_t kMaxLength = 200; // well below NAME_MAX with the suffix
    if (encoded.size() > kMaxLength)
    {
        const uint64_t hash = Fnv1a64(objectName);
        // 183 characters, '-' and 16 hex digits make 200 again. The hash covers the whole name, so
        // long names with the same beginning still differ.
        encoded.resize(kMaxLength - 17);
        encoded += '-';
        for (int shift = 60; shift >= 0; shift -= 4)
            encoded += kHex[(hash >> shift) & 15];
    }
    return encoded + ".lock";
}

NamedObjectLock::~NamedObjectLock()
{
    close(m_iFd);
}

std::unique_ptr<NamedObjectLock> NamedObjectLock::Acquire(std::string_view objectName, bool& heldElsewhere)
{
    heldElsewhere = false;
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return nullptr;
    const std::string path = folder + "/" + LockFileNameFor(objectName);
    // O_CLOEXEC keeps launched programs from inheriting the descriptor, which would hold the lock
    // after we close ours.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // The lock belongs to this open() call, so a second Acquire of a held name fails even within
    // one process.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // errno is read before close(), which may change it.
        heldElsewhere = (errno == EWOULDBLOCK);
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<NamedObjectLock>(new NamedObjectLock(fd));
}

} // namespace detail
