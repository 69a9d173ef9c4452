// Resolution of program path texts to native paths, with one cached listing per folder for the
// case-insensitive fallback. Thread-safe: the cache is guarded by one lock; the listing of a folder is read
// again when a name is not found in it (a miss), so files created since are found.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace detail
{

class PathResolver
{
public:
    static PathResolver& Instance();

    // See detail::ResolvePath. 'path' is already UTF-8 here.
    std::string Resolve(std::string_view path);
    void Clear();

private:
    // Finds the entry of 'folder' whose name equals 'name' ignoring ASCII case; empty when none.
    std::string FindEntry(const std::string& folder, std::string_view name);
    const std::vector<std::string>& Listing(const std::string& folder, bool refresh);

    std::mutex m_kLock;
    std::unordered_map<std::string, std::vector<std::string>> m_kListings;
};

} // namespace detail
