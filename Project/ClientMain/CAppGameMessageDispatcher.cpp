/*
 * Routes a string entry's text to the current output by the entry's type. Dispatch uses m_pkOutput
 * without a null test, because the constructor and SetOutput both fall back to the drop object.
 * The owner of an installed output must replace it through SetOutput before destroying it.
 */
#include "CAppGameMessageDispatcher.h"

#include "CAppGameMessageOutput.h"
#include "CAppStringEntry.h"

namespace
{
// The output before the client's UI installs its own: the texts have nowhere to go yet and are dropped.
class DropBeforeUIOutput : public CAppGameMessageOutput
{
public:
    void AddChatLine(int32_t, const char*) override {}
    void AddCenterMessage(const char*) override {}
    bool IsTalking() const override { return false; }
    void SetPortraitScript(const char*) override {}
    void ShowMessageBox(const char*, const char*, int32_t, int32_t, bool) override {}
};
DropBeforeUIOutput s_kDropOutput;
} // namespace

CAppGameMessageDispatcher::CAppGameMessageDispatcher() : m_pkOutput(&s_kDropOutput) {}

CAppGameMessageDispatcher* CAppGameMessageDispatcher::GetInstance()
{
    static CAppGameMessageDispatcher s_kInstance;
    return &s_kInstance;
}

void CAppGameMessageDispatcher::SetOutput(CAppGameMessageOutput* pkOutput)
{
    m_pkOutput = pkOutput ? pkOutput : &s_kDropOutput;
}

void CAppGameMessageDispatcher::Dispatch(const CAppStringEntry* pkEntry)
{
    if (!pkEntry)
        return;
    const char* pcText = pkEntry->GetDisplayText();
    // An entry without text is still dispatched, as an empty string, so the outputs get a non-null
    // pointer.
    if (!pcText)
        pcText = "";
    switch (pkEntry->GetOutputType())
    {
    case eNORMAL:
    case eCHAT:
        m_pkOutput->AddChatLine(SYSTEM_CHAT_KIND, pcText);
        break;
    case eSYS_CHAT:
        m_pkOutput->AddCenterMessage(pcText);
        m_pkOutput->AddChatLine(SYSTEM_CHAT_KIND, pcText);
        break;
    case ePORTRAIT:
        // With no dialog open the text is dropped, not sent to another place.
        if (m_pkOutput->IsTalking())
            m_pkOutput->SetPortraitScript(pcText);
        break;
    case eMSBOX:
        m_pkOutput->ShowMessageBox(" ", pcText, 0, 0, false);
        break;
    // Type 1, or an unlisted 9, ends here: a centre message with no chat line.
    default: // SYSTEM, SYSMULTI and unknown types
        m_pkOutput->AddCenterMessage(pcText);
        break;
    }
}
