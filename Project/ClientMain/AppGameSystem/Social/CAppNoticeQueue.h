// CAppNoticeQueue: the notices of one kind: at most one open (its question on screen) and the others waiting in
// arrival order. The queue owns every notice. A notice's Show may answer it at once (a refusing option runs the
// refuse command), so the open notice is set before it is shown and is not touched after. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CAppNotice;

class CAppNoticeQueue
{
public:
    CAppNoticeQueue();
    ~CAppNoticeQueue();
    CAppNoticeQueue(const CAppNoticeQueue&) = delete;
    CAppNoticeQueue& operator=(const CAppNoticeQueue&) = delete;

    // Takes the notice: it opens at once when nothing is open or waiting, else it waits.
    void Add(std::unique_ptr<CAppNotice> pkNotice);
    // Opens the first waiting notice when none is open. A notice that cannot be shown is refused (code 0) and
    // dropped, and the next one is tried.
    void ShowNext();
    // Closes the open notice: mode 0 drops it and opens the next; mode 1 drops it and every waiting notice it
    // matches, each told the code; other modes keep it. The party's request dialog is hidden first.
    void CloseCurrent(std::int32_t iMode, std::uint32_t uiCode);
    // Every waiting notice that matches the given one is told the code and dropped.
    void CancelMatching(const CAppNotice& kNotice, std::uint32_t uiCode);
    // Counts the waiting notices' time-outs; an expired one is dropped (it answers for itself). The open notice
    // is ended by its own question's count-down.
    void Update(float fTime, float fDelta);
    // Drops every notice without a word to anyone.
    void Clear();

    std::uint32_t GetWaitingCount() const { return static_cast<std::uint32_t>(m_kWaiting.size()); }
    const CAppNotice* GetOpen() const { return m_pkOpen.get(); }
    const CAppNotice* GetWaiting(std::uint32_t uiIndex) const
    {
        return uiIndex < m_kWaiting.size() ? m_kWaiting[uiIndex].get() : nullptr;
    }

private:
    void Open(std::unique_ptr<CAppNotice> pkNotice);

    std::vector<std::unique_ptr<CAppNotice>> m_kWaiting;
    std::unique_ptr<CAppNotice> m_pkOpen;
};
