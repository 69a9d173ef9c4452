// UIOwnedHandlerTable: handlers kept by an integer id (an information kind, an explain type) and owned by the table.
// A handler set over another deletes the one it replaces; Clear and the destructor delete them all. Instantiate
// where the handler class is complete. Main thread.
#pragma once

#include <cstdint>

#include "NiTMap.h"

template <class THandler> class UIOwnedHandlerTable
{
public:
    UIOwnedHandlerTable() : m_kHandlers(HANDLER_BUCKETS) {}
    ~UIOwnedHandlerTable() { Clear(); }
    UIOwnedHandlerTable(const UIOwnedHandlerTable&) = delete;
    UIOwnedHandlerTable& operator=(const UIOwnedHandlerTable&) = delete;

    void Set(std::int32_t iId, THandler* pkHandler)
    {
        THandler* pkOld = nullptr;
        if (m_kHandlers.GetAt(iId, pkOld) && pkOld != pkHandler)
            delete pkOld;
        m_kHandlers.SetAt(iId, pkHandler);
    }
    // The handler of the id, null when none is set (or null was set).
    THandler* Get(std::int32_t iId) const
    {
        THandler* pkHandler = nullptr;
        m_kHandlers.GetAt(iId, pkHandler);
        return pkHandler;
    }
    // Whether the id has an entry at all, which may hold null.
    bool Find(std::int32_t iId, THandler*& pkHandler) const { return m_kHandlers.GetAt(iId, pkHandler); }
    void Clear()
    {
        auto kPos = m_kHandlers.GetFirstPos();
        while (kPos)
        {
            std::int32_t iId = 0;
            THandler* pkHandler = nullptr;
            m_kHandlers.GetNext(kPos, iId, pkHandler);
            delete pkHandler;
        }
        m_kHandlers.RemoveAll();
    }

private:
    static constexpr std::uint32_t HANDLER_BUCKETS = 37;
    NiTMap<std::int32_t, THandler*> m_kHandlers;
};
