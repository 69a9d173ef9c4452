// Resolving the references of a page against its address.
#include "WebPageRenderer.h"

#include <cstring>
#include <strings.h>

namespace
{

// The size test comes first, so a text shorter than the prefix is refused without a compare.
bool StartsNoCase(const std::string& kText, const char* pcPrefix)
{
    const size_t uiLength = std::strlen(pcPrefix);
    return kText.size() >= uiLength && strncasecmp(kText.c_str(), pcPrefix, uiLength) == 0;
}

// "scheme://authority" of an http or https address, empty for anything else.
std::string OriginOf(const std::string& kAddress)
{
    // 7 and 8 are the lengths of the two prefixes, so uiScheme is the index of the first authority
    // character, and 0 means neither scheme matched.
    const size_t uiScheme = StartsNoCase(kAddress, "http://") ? 7 : StartsNoCase(kAddress, "https://") ? 8 : 0;
    if (uiScheme == 0)
        return std::string();
    const size_t uiEnd = kAddress.find_first_of("/?#", uiScheme);
    if ((uiEnd == std::string::npos ? kAddress.size() : uiEnd) == uiScheme)
        return std::string();
    return kAddress.substr(0, uiEnd);
}

// Removes "." and ".." segments of an absolute path ("/a/./b/../c" -> "/a/c").
std::string RemoveDotSegments(const std::string& kPath)
{
    // kPath must start with "/", since the scan begins at index 1. The caller passes nothing else:
    // an origin ends at "/", "?" or "#", and an empty path is handled before the call.
    std::vector<std::string> kSegments;
    size_t uiStart = 1;
    // The "<=" gives a path ending in "/" one more, empty segment, so "/a/" stays "/a/".
    while (uiStart <= kPath.size())
    {
        size_t uiEnd = kPath.find('/', uiStart);
        if (uiEnd == std::string::npos)
            uiEnd = kPath.size();
        const std::string kSegment = kPath.substr(uiStart, uiEnd - uiStart);
        const bool bLast = uiEnd == kPath.size();
        if (kSegment == "..")
        {
            // A ".." at the root has nothing to remove and is dropped, so "/../a" becomes "/a".
            if (!kSegments.empty())
                kSegments.pop_back();
            // A final ".." or "." names a folder; the empty segment keeps its closing slash, as in
            // "/a/b/.." -> "/a/".
            if (bLast)
                kSegments.push_back("");
        }
        else if (kSegment == ".")
        {
            if (bLast)
                kSegments.push_back("");
        }
        else
        {
            kSegments.push_back(kSegment);
        }
        uiStart = uiEnd + 1;
    }
    std::string kOut;
    for (const std::string& kSegment : kSegments)
        kOut += "/" + kSegment;
    return kOut.empty() ? "/" : kOut;
}

bool HasBlanks(const std::string& kText)
{
    for (const char c : kText)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

namespace detail
{

std::string ResolveWebAddress(const std::string& kBase, const std::string& kReferenceIn)
{
    // Blanks around a reference are dropped, as browsers do; a fragment never leaves the page.
    std::string kReference = kReferenceIn;
    // For a reference of blanks alone, npos makes this erase everything, and the next line then
    // works on an empty string.
    kReference.erase(0, kReference.find_first_not_of(" \t\r\n"));
    kReference.erase(kReference.find_last_not_of(" \t\r\n") + 1);
    const size_t uiFragment = kReference.find('#');
    if (uiFragment != std::string::npos)
        kReference.erase(uiFragment);

    std::string kResult;
    if (!OriginOf(kReference).empty())
    {
        kResult = kReference;
    }
    else
    {
        const std::string kOrigin = OriginOf(kBase);
        if (kOrigin.empty() || StartsNoCase(kReference, "javascript:") || StartsNoCase(kReference, "mailto:") ||
            StartsNoCase(kReference, "data:") || StartsNoCase(kReference, "file:") ||
            kReference.find("://") != std::string::npos)
            return std::string();
        std::string kBasePath = kBase.substr(kOrigin.size());
        kBasePath.erase(std::min(kBasePath.find_first_of("?#"), kBasePath.size()));
        if (kBasePath.empty())
            kBasePath = "/";
        // "//host/x" takes only the scheme of the base. It must be tested before the single "/",
        // which would match it too.
        if (kReference.rfind("//", 0) == 0)
            kResult = kBase.substr(0, kBase.find("//")) + kReference;
        else if (kReference.empty())
            kResult = kBase.substr(0, std::min(kBase.find('#'), kBase.size()));
        else if (kReference[0] == '/')
            kResult = kOrigin + kReference;
        else if (kReference[0] == '?')
            kResult = kOrigin + kBasePath + kReference;
        else
            kResult = kOrigin + kBasePath.substr(0, kBasePath.rfind('/') + 1) + kReference;
    }
    // Tested on the joined text, so a blank or control character from the base is refused as well
    // as one from the reference.
    if (HasBlanks(kResult))
        return std::string();
    const std::string kOrigin = OriginOf(kResult);
    if (kOrigin.empty())
        return std::string();
    std::string kRest = kResult.substr(kOrigin.size());
    const size_t uiQuery = std::min(kRest.find('?'), kRest.size());
    std::string kPath = kRest.substr(0, uiQuery);
    return kOrigin + (kPath.empty() ? std::string("/") : RemoveDotSegments(kPath)) + kRest.substr(uiQuery);
}

} // namespace detail
