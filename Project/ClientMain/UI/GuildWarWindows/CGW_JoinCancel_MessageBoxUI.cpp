/*
 * Fills a box with three captions, read once from the string table in the constructor, and leaves
 * the title and text empty until the setters are called.
 */
#include "CGW_JoinCancel_MessageBoxUI.h"

#include "CAppStringTable.h"

namespace
{
// Returns a string rather than a pointer so that two texts can be joined with +; a missing table
// or text gives an empty string.
std::string GWJoinBoxText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : "";
}
} // namespace

CGW_JoinCancel_MessageBoxUI::CGW_JoinCancel_MessageBoxUI() : CUIBase(9)
{
    m_kItems.Add("DID_GW_JOINCANCEL_OK", eSTRING, GWJoinBoxText("CLOSE").c_str());
    m_kItems.Add("DID_GW_JOINCANCEL_JOIN", eSTRING, GWJoinBoxText("GW_START").c_str());
    m_kItems.Add("DID_GW_JOINCANCEL_CANCEL", eSTRING, (GWJoinBoxText("GW_START") + GWJoinBoxText("CANCEL")).c_str());
    m_kItems.Add("DID_GW_JOINCANCEL_MB_TITLEBAR", eSTRING, "");
    m_kItems.Add("DID_GW_JOINCANCEL_MB_TEXT", eSTRING, "");
}

void CGW_JoinCancel_MessageBoxUI::SetTitle(const char* pcTitle)
{
    if (pcTitle)
        m_kItems.SetText("DID_GW_JOINCANCEL_MB_TITLEBAR", pcTitle);
}

void CGW_JoinCancel_MessageBoxUI::SetText(const char* pcText)
{
    if (pcText)
        m_kItems.SetText("DID_GW_JOINCANCEL_MB_TEXT", pcText);
}
