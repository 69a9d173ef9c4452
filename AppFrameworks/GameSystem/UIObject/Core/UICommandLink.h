// UICommandLink and UICommandLinkList: how a control reaches game code. Each link names a registered command by
// its id and may carry its own parameter text; firing a link makes a fresh command from the registry's
// prototype, hands it its argument and posts it to lane 0 of the command queue, which owns and runs it in the
// next idle pass. A control owns at most one list (made with its first link); the list owns its links.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "NiRefString.h"

class UICommandLink
{
public:
    UICommandLink(std::int32_t iCommandID, const char* pcParam);

    std::int32_t GetCommandID() const { return m_iCommandID; }
    const NiRefString& GetParam() const { return m_kParam; }
    // A new link with the same id and parameter, owned by the caller.
    UICommandLink* Clone() const;
    // Posts one command: the link's own parameter as its argument, or pcParam (possibly null) when bForce is set
    // or the link has none. Nothing when the id has no prototype.
    void Execute(const char* pcParam, bool bForce) const;

private:
    std::int32_t m_iCommandID;
    NiRefString m_kParam;
};

class UICommandLinkList
{
public:
    UICommandLinkList() = default;
    UICommandLinkList(const UICommandLinkList&) = delete;
    UICommandLinkList& operator=(const UICommandLinkList&) = delete;

    // Appends the link (null is ignored); the list owns it from then on.
    void Add(UICommandLink* pkLink);
    // Fires every link in order; the number of links in the list, also when some made no command.
    std::uint32_t Execute(const char* pcParam, bool bForce) const;
    // A new list with a clone of every link, owned by the caller.
    UICommandLinkList* Clone() const;

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kLinks.size()); }
    // The link at the index, or null past the end.
    UICommandLink* GetAt(std::uint32_t uiIndex) const;

private:
    std::vector<std::unique_ptr<UICommandLink>> m_kLinks;
};
