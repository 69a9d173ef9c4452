/*
 * Fills the captions, titles and texts of the two message boxes. The captions are read from the
 * string table once, in the constructors, so the table must exist by then or they stay empty.
 * Title and text start empty and are replaced by the setters, where null keeps the former text.
 * Neither constructor centres its form, as these two windows are placed by the form map's
 * arranging.
 */
#include "CGWMessageBoxUI.h"

#include "CAppStringTable.h"

namespace
{
// Turns a missing table or a missing text into an empty string, because building a std::string
// from null is undefined. Returning a string also lets two texts be joined into one caption.
std::string GWBoxText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : "";
}
} // namespace

CGW_ReservateCancel_MessageBoxUI::CGW_ReservateCancel_MessageBoxUI() : CUIBase(8)
{
    m_kItems.Add("DID_GW_OK_RESERVATECANCEL_OK", eSTRING, GWBoxText("CLOSE").c_str());
    m_kItems.Add("DID_GW_OK_RESERVATECANCEL_CANCEL", eSTRING,
                 (GWBoxText("RESERVATE") + GWBoxText("CANCEL")).c_str());
    m_kItems.Add("DID_GW_RESERVATE_MB_TITLEBAR", eSTRING, "");
    m_kItems.Add("DID_GW_RESERVATE_MB_TEXT", eSTRING, "");
}

void CGW_ReservateCancel_MessageBoxUI::SetTitle(const char* pcTitle)
{
    if (pcTitle)
        m_kItems.SetText("DID_GW_RESERVATE_MB_TITLEBAR", pcTitle);
}

void CGW_ReservateCancel_MessageBoxUI::SetText(const char* pcText)
{
    if (pcText)
        m_kItems.SetText("DID_GW_RESERVATE_MB_TEXT", pcText);
}

CGW_JoinCancel_MessageBoxUI::CGW_JoinCancel_MessageBoxUI() : CUIBase(9)
{
    m_kItems.Add("DID_GW_JOINCANCEL_OK", eSTRING, GWBoxText("CLOSE").c_str());
    m_kItems.Add("DID_GW_JOINCANCEL_JOIN", eSTRING, GWBoxText("GW_START").c_str());
    m_kItems.Add("DID_GW_JOINCANCEL_CANCEL", eSTRING, (GWBoxText("GW_START") + GWBoxText("CANCEL")).c_str());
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
