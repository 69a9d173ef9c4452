// CAppGameMessageDispatcher: the one place that decides, from a string-table entry's output type, where the
// entry's text is shown: chat, centre-screen message, the open NPC dialog or a message box. Callers fetch an
// entry by its message key (or format one) and hand it to Dispatch. Main thread, under the global lock.
#pragma once

#include <cstdint>

class CAppGameMessageOutput;
class CAppStringEntry;

class CAppGameMessageDispatcher
{
public:
    // Output types: the string table's names in its second column.
    enum OutputType : int32_t
    {
        eNORMAL = 0,
        eSYSTEM = 1,
        eCHAT = 2,
        eSYS_CHAT = 3,
        ePORTRAIT = 4,
        eMSBOX = 5,
        eSYSMULTI = 6
    };
    static constexpr int32_t SYSTEM_CHAT_KIND = 11;

    static CAppGameMessageDispatcher* GetInstance();

    // Shows the entry's display text where its output type sends it; nothing for a null entry.
    void Dispatch(const CAppStringEntry* pkEntry);

    // The outputs (not owned); null restores the default, which drops every text.
    void SetOutput(CAppGameMessageOutput* pkOutput);
    CAppGameMessageOutput* GetOutput() const { return m_pkOutput; }

private:
    CAppGameMessageDispatcher();

    CAppGameMessageOutput* m_pkOutput;
};
