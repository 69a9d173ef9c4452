#include "PathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

#include "Win32Detail.h"
#include "Win32Internal.h"
#include "winnls.h"

namespace detail
{

namespace
{
constexpr size_t kMaxCachedFolders = 4096;

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}
} // namespace

PathResolver& PathResolver::Instance()
{
    static PathResolver* instance = new PathResolver;
    return *instance;
}

void PathResolver::Clear()
{
    std::lock_guard<std::mutex> guard(m_kLock);
    m_kListings.clear();
}

const std::vector<std::string>& PathResolver::Listing(const std::string& folder, bool refresh)
{
    auto found = m_kListings.find(folder);
    if (found != m_kListings.end() && !refresh)
        return found->second;
    if (found == m_kListings.end() && m_kListings.size() >= kMaxCachedFolders)
        m_kListings.clear();
    std::vector<std::string>& names = m_kListings[folder];
    names.clear();
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..")
                names.emplace_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end()); // deterministic choice when several names differ only in case
    return names;
}

std::string PathResolver::FindEntry(const std::string& folder, std::string_view name)
{
    std::lock_guard<std::mutex> guard(m_kLock);
    for (bool refresh : {false, true})
    {
        for (const std::string& entry : Listing(folder, refresh))
        {
            if (EqualsNoCase(entry, name) && Exists(folder + entry))
                return entry;
        }
    }
    return std::string();
}

std::string PathResolver::Resolve(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        text.erase(0, 2);

    const bool absolute = !text.empty() && text[0] == '/';
    const bool trailingSeparator = text.size() > 1 && text.back() == '/';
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
        result = candidate + "/";
    }
    if (!result.empty() && result != "/" && !trailingSeparator)
        result.pop_back();
    if (result.empty())
        result = ".";
    return result;
}

bool ResolvePath(const char* path, std::string& native)
{
    if (path == nullptr || path[0] == '\0')
    {
        SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string_view text(path);
    std::string utf8;
    if (HasNonAscii(text) && GetProcessCodePage() != CP_UTF8)
    {
        ToUtf8(CP_ACP, text, utf8);
        text = utf8;
    }
    native = PathResolver::Instance().Resolve(text);
    return true;
}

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
    std::string native;
    if (mode == nullptr || !ResolvePath(path, native))
    {
        errno = EINVAL;
        return nullptr;
    }
    return fopen(native.c_str(), mode);
}

void ClearPathCache()
{
    PathResolver::Instance().Clear();
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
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
            starP = p++;
            starN = n;
        }
        else if (starP != std::string_view::npos)
        {
            p = starP + 1;
            n = ++starN;
        }
        else
        {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace detail
