// Resolution of program path texts to native paths, with one cached listing per folder for the
// case-insensitive fallback. Thread-safe: the cache is guarded by one lock. Each cached folder is watched for
// entries made, renamed and deleted (by this process or any other); the events are applied to its listing before
// each look-up, so the listing stays current without reading the folder again, and writing many new files into
// one folder costs no listing per file. Where the folder cannot be watched (no watches left), or events were lost,
// a listing is read again when a name is not found in it (a miss), as before.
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
    // Debug read-back for tests: how many times a folder's listing was read.
    size_t GetListingReads() const { return m_stListingReads; }

private:
    PathResolver();
    struct FolderListing
    {
        // The folder's names by their ASCII lower-case form, each group sorted: a lookup ignoring case reads one
        // group instead of the whole folder.
        std::unordered_map<std::string, std::vector<std::string>> m_kByFolded;
        bool m_bWatched = false; // kept current by folder events

        void Add(const std::string& name);
        void Remove(const std::string& name);
    };
    void ApplyFolderEvents();
    void ForgetAll();
    // Finds the entry of 'folder' whose name equals 'name' ignoring ASCII case; empty when none.
    std::string FindEntry(const std::string& folder, std::string_view name);
    FolderListing& Listing(const std::string& folder, bool refresh);

    std::mutex m_kLock;
    std::unordered_map<std::string, FolderListing> m_kListings;
    std::unordered_multimap<int, std::string> m_kWatches; // watch -> folders (one folder may have several spellings)
    int m_iNotify;
    size_t m_stListingReads = 0;
};

} // namespace detail
