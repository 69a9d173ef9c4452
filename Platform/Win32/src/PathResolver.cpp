/*
 * Finds the native file a Windows-style path means, ignoring ASCII case. ResolvePath converts the
 * text to UTF-8 and Resolve tries it as written; for a component that does not exist that way,
 * FindEntry searches a cached folder listing. Listings are kept current by inotify events, which
 * are applied before each search. One lock covers listings and watches: Clear and FindEntry take
 * it, and ForgetAll, ApplyFolderEvents and Listing expect it held. OpenFile, the name comparison
 * and the wildcard matcher complete the set.
 */
#include "PathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Win32Detail.h"
#include "Win32Internal.h"
#include "winnls.h"

namespace detail
{

namespace
{
// At this limit the whole cache is dropped, not just the oldest entry; this also bounds the number
// of watches.
constexpr size_t kMaxCachedFolders = 4096;

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// '/' separators and the drive dropped; the text is already UTF-8.
std::string NativeSpelling(std::string_view path)
{
    // "C:\data\a.txt" becomes "/data/a.txt" and "C:a.txt" becomes "a.txt". The drive letter is
    // lost, so equal paths on two drives name the same file.
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        text.erase(0, 2);
    return text;
}

// The program path's text in UTF-8: 'utf8' holds the conversion when one was needed.
std::string_view Utf8Text(const char* path, std::string& utf8)
{
    // The returned view points into either path or utf8, so both must outlive it.
    std::string_view text(path);
    if (HasNonAscii(text) && GetProcessCodePage() != CP_UTF8)
    {
        ToUtf8(CP_ACP, text, utf8);
        text = utf8;
    }
    return text;
}

// The key of a listing's name groups: ASCII upper case folded to lower case, as EqualsNoCase compares.
std::string FoldedName(std::string_view name)
{
    // Bytes from 0x80 up stay as they are, so accented letters that differ in case remain
    // different names.
    std::string folded(name);
    for (char& c : folded)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return folded;
}
} // namespace

PathResolver& PathResolver::Instance()
{
    static PathResolver* instance = new PathResolver;
    return *instance;
}

// Non-blocking, because ApplyFolderEvents reads until the queue is empty while holding the lock.
// If this fails the descriptor is negative, no listing is ever watched, and a miss reads the
// folder again.
PathResolver::PathResolver() : m_iNotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

void PathResolver::Clear()
{
    std::lock_guard<std::mutex> guard(m_kLock);
    ForgetAll();
}

// Takes no lock itself: its callers hold m_kLock, and std::mutex cannot be locked twice by one
// thread. References returned by Listing are invalid afterwards.
void PathResolver::ForgetAll()
{
    for (const auto& [watch, folder] : m_kWatches)
        inotify_rm_watch(m_iNotify, watch);
    m_kWatches.clear();
    m_kListings.clear();
}

void PathResolver::ApplyFolderEvents()
{
    if (m_iNotify < 0 || m_kWatches.empty())
        return;
    alignas(inotify_event) char buffer[16384];
    for (;;)
    {
        // An empty queue returns -1 here, which is the normal way out.
        const ssize_t got = read(m_iNotify, buffer, sizeof(buffer));
        if (got <= 0)
            return;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;)
        {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a header followed by len bytes of name, padded with zeros.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
            {
                // Events were lost: every listing is read again when next needed.
                ForgetAll();
                continue;
            }
            // inotify gives one number per folder, so two spellings of a folder, for example
            // through a link, share a watch and both listings need the change.
            auto [first, last] = m_kWatches.equal_range(event->wd);
            for (auto it = first; it != last; ++it)
            {
                auto found = m_kListings.find(it->second);
                if (found == m_kListings.end())
                    continue;
                FolderListing& listing = found->second;
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
                {
                    // The names are kept, since FindEntry checks a hit on disk anyway; only a miss
                    // can no longer be believed.
                    listing.m_bWatched = false; // read again at the next miss
                    continue;
                }
                const std::string_view name(event->len != 0 ? event->name : "");
                const std::string entry(name.substr(0, name.find('\0')));
                if (entry.empty())
                    continue;
                // A rename arrives as two events: "A.txt" to "a.txt" removes the first spelling
                // and adds the second, in the same group.
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    listing.Add(entry);
                else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    listing.Remove(entry);
            }
            // The kernel has ended this watch. The entries go only now because the loop above was
            // walking them.
            if (event->mask & IN_IGNORED)
                m_kWatches.erase(event->wd);
        }
    }
}

// Returns the cached names of a folder, reading them when absent or when refresh is set. folder is
// "" for the current directory or ends with '/'. The reference is good only until the next
// ForgetAll.
PathResolver::FolderListing& PathResolver::Listing(const std::string& folder, bool refresh)
{
    auto found = m_kListings.find(folder);
    if (found != m_kListings.end() && !refresh)
        return found->second;
    // Must come before the reference below is taken, as it empties the map.
    if (found == m_kListings.end() && m_kListings.size() >= kMaxCachedFolders)
        ForgetAll();
    FolderListing& listing = m_kListings[folder];
    listing.m_kByFolded.clear();
    ++m_stListingReads;
    // The watch goes on before the folder is read: a change during the read arrives as an event afterwards,
    // and applying it again to names that already show it changes nothing.
    if (!listing.m_bWatched && m_iNotify >= 0)
    {
        const int watch = inotify_add_watch(m_iNotify, folder.empty() ? "." : folder.c_str(),
                                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                                IN_MOVE_SELF | IN_ONLYDIR);
        if (watch >= 0)
        {
            // Adding a watch to a folder already watched returns the existing number, so the pair
            // may be present; a second copy would apply each event twice.
            bool known = false;
            auto [first, last] = m_kWatches.equal_range(watch);
            for (auto it = first; it != last; ++it)
                known = known || it->second == folder;
            if (!known)
                m_kWatches.emplace(watch, folder);
            listing.m_bWatched = true;
        }
    }
    // A folder that cannot be opened leaves the listing empty, and lookups in it miss.
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..")
                listing.Add(std::string(name));
        }
        closedir(dir);
    }
    return listing;
}

void PathResolver::FolderListing::Add(const std::string& name)
{
    // Each group stays sorted: a deterministic choice when several names differ only in case.
    std::vector<std::string>& group = m_kByFolded[FoldedName(name)];
    // The order is by byte value, so "README" precedes "Readme" and is tried first by FindEntry. A
    // name already present is not added again, which makes repeated create events harmless.
    auto place = std::lower_bound(group.begin(), group.end(), name);
    if (place == group.end() || *place != name)
        group.insert(place, name);
}

// Removes this exact spelling only; others that differ in case stay. Unknown names are ignored.
void PathResolver::FolderListing::Remove(const std::string& name)
{
    auto found = m_kByFolded.find(FoldedName(name));
    if (found == m_kByFolded.end())
        return;
    std::vector<std::string>& group = found->second;
    auto place = std::lower_bound(group.begin(), group.end(), name);
    if (place != group.end() && *place == name)
        group.erase(place);
    if (group.empty())
        m_kByFolded.erase(found);
}

// Returns the spelling on disk of a name in a folder, or an empty string. folder must be "" or end
// with '/', because names are appended to it directly.
std::string PathResolver::FindEntry(const std::string& folder, std::string_view name)
{
    std::lock_guard<std::mutex> guard(m_kLock);
    // Without this step a watched listing could be out of date, and the miss below would be
    // wrongly taken as final.
    ApplyFolderEvents();
    const std::string folded = FoldedName(name);
    // The first turn uses the cache. The second, reached only when the listing is unwatched, reads
    // the folder again.
    for (bool refresh : {false, true})
    {
        const FolderListing& listing = Listing(folder, refresh);
        auto group = listing.m_kByFolded.find(folded);
        if (group != listing.m_kByFolded.end())
        {
            for (const std::string& entry : group->second)
            {
                // A listed name may have gone since the folder was read; the next spelling is then
                // tried.
                if (Exists(folder + entry))
                    return entry;
            }
        }
        // A watched listing is current: the miss is real.
        if (listing.m_bWatched)
            break;
    }
    return std::string();
}

size_t GetPathListingReads()
{
    return PathResolver::Instance().GetListingReads();
}

// Yields a usable path even when nothing is found, so new files can be created. With "/Data/Maps"
// on disk, "D:\data\maps\New.txt" gives "/Data/Maps/New.txt": two components are corrected, and
// the missing last one is kept as asked.
std::string PathResolver::Resolve(std::string_view path)
{
    const std::string text = NativeSpelling(path);

    const bool absolute = !text.empty() && text[0] == '/';
    const bool trailingSeparator = text.size() > 1 && text.back() == '/';

    // A path whose folders (or whole self) exist exactly as written resolves to itself: one lstat instead of one
    // per component. Only the last component may then need the folder's listing. Paths with "." or ".." take
    // the walk below, which keeps those components as given.
    std::string joined = absolute ? "/" : "";
    // Offset of the last component in joined: "data//maps/a.txt" is joined as "data/maps/a.txt"
    // and gives 10. It stays npos when there is no component, as for "/".
    size_t lastStart = std::string::npos;
    bool plain = true;
    for (size_t position = 0; position < text.size() && plain;)
    {
        size_t end = text.find('/', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view component(text.data() + position, end - position);
        position = end + 1;
        if (component.empty())
            continue;
        plain = component != "." && component != "..";
        // The root already supplies its '/', so a separator is added only after a component.
        if (joined.size() > (absolute ? 1u : 0u))
            joined += '/';
        lastStart = joined.size();
        joined.append(component);
    }
    if (plain && lastStart != std::string::npos)
    {
        const std::string folder = joined.substr(0, lastStart); // "" or ends with '/'
        const bool whole = Exists(joined);
        // An empty folder is the current directory and needs no test. If the folder is not there
        // as written, the walk below corrects it piece by piece.
        if (whole || folder.empty() || Exists(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder))
        {
            if (!whole)
            {
                // A miss leaves joined as asked; the folder is known to exist, so the walk could
                // find nothing more.
                const std::string entry = FindEntry(folder, std::string_view(joined).substr(lastStart));
                if (!entry.empty())
                    joined = folder + entry;
            }
            if (trailingSeparator)
                joined += '/';
            return joined;
        }
    }

    std::string result = absolute ? "/" : "";
    bool missing = false; // once a component does not exist, the rest are kept as given
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = text.find('/', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view component(text.data() + position, end - position);
        position = end + 1;
        if (component.empty())
            continue;
        std::string candidate = result + std::string(component);
        if (!missing && component != "." && component != ".." && !Exists(candidate))
        {
            // "folder/" form of the parent for listing and joining.
            const std::string entry = FindEntry(result, component);
            if (!entry.empty())
                candidate = result + entry;
            else
                missing = true;
        }
        // Between turns result ends with '/', the form FindEntry needs; the extra one is taken off
        // after the loop.
        result = candidate + "/";
    }
    if (!result.empty() && result != "/" && !trailingSeparator)
        result.pop_back();
    // Reached when nothing is left of the path: "C:" alone means the current directory.
    if (result.empty())
        result = ".";
    return result;
}

// Success says only that the text could be turned into a path, not that the file exists. On
// failure native is left unchanged and the last error is set.
bool ResolvePath(const char* path, std::string& native)
{
    if (path == nullptr || path[0] == '\0')
    {
        SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string utf8;
    // Converted before Resolve replaces backslashes: some double-byte code pages use 0x5C as the
    // second byte of a character, while in UTF-8 it is only a backslash.
    native = PathResolver::Instance().Resolve(Utf8Text(path, utf8));
    return true;
}

// Does no lookup on disk, so the case stays as given, and sets no last error when it refuses a
// null or empty path.
bool PathAsWritten(const char* path, std::string& native)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    std::string utf8;
    native = NativeSpelling(Utf8Text(path, utf8));
    return true;
}

// The way back from a native path to the process code page and backslashes. No drive letter is put
// back.
std::string ToProgramPath(std::string_view native)
{
    std::string text;
    if (HasNonAscii(native) && GetProcessCodePage() != CP_UTF8)
        FromUtf8(CP_ACP, native, text);
    else
        text.assign(native);
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

FILE* OpenFile(const char* path, const char* mode)
{
    // Reading a path that exists as written (plain text, '/' separators, no drive) opens it directly: the
    // resolution would give the same file, and a miss still goes through it below.
    if (mode != nullptr && mode[0] == 'r' && path != nullptr && path[0] != '\0' && std::strchr(path, '\\') == nullptr &&
        path[1] != ':' && !HasNonAscii(path))
    {
        // Only for modes starting with 'r', which need an existing file: a writing mode would
        // create a second file beside one that differs only in case.
        if (FILE* file = fopen(path, mode))
            return file;
    }
    std::string native;
    if (mode == nullptr || !ResolvePath(path, native))
    {
        errno = EINVAL;
        return nullptr;
    }
    // A missing name is kept by the resolution, so a writing mode creates it in the folder that
    // was found.
    return fopen(native.c_str(), mode);
}

void ClearPathCache()
{
    PathResolver::Instance().Clear();
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Folding never changes the length, so unequal sizes settle the answer.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char ca = a[i];
        char cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb + 32);
        if (ca != cb)
            return false;
    }
    return true;
}

// Matches the whole name, byte by byte, so '?' takes one byte and not a whole UTF-8 character.
bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative matcher with one backtrack point: linear in practice, no recursion on hostile patterns.
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n])))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            // The star first takes nothing; its place is noted so that it can take more later.
            starP = p++;
            starN = n;
        }
        else if (starP != std::string_view::npos)
        {
            // Lets the latest star take one more byte and tries again. For "*.txt" and "a.b.txt"
            // the try at the first '.' fails on 'b', and the one at the second '.' succeeds.
            p = starP + 1;
            n = ++starN;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so only stars may remain: "a*" matches "a", but "a?" does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace detail
