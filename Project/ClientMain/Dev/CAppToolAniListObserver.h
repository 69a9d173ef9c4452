// CAppToolAniListObserver: the observer a tool dialog owns on "DID_MAINACTORANILIST", the main actor's animation
// list (one struct per sequence: member 1 its name, member 2 its id). Each notification calls the dialog's refill.
// Deleting the observer detaches it, so the dialog deletes it with its window and no change of the list reaches a
// destroyed dialog. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "CAppDataItem.h"

class CAppStructListData;

class CAppToolAniListObserver : public CAppDataObserver
{
public:
    explicit CAppToolAniListObserver(std::function<void()> pfnRefill);

    // Attaches to the registry's list (made with its layout by the actor pool; false when the registry or the
    // item is missing).
    bool Attach();
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;

    // The observed list; null when not attached.
    CAppStructListData* GetList() const;
    // The name (member 1) and the id (member 2) of a row; "" and -1 past the rows.
    static const char* GetSequenceName(const CAppStructListData* pkList, uint32_t uiRow);
    static int32_t GetSequenceId(const CAppStructListData* pkList, uint32_t uiRow);

private:
    std::function<void()> m_pfnRefill;
};
