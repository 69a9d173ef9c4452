/*
 * Fills a box with two captions taken from the string table at construction; title and text start
 * empty and change only through the setters.
 */
#include "CGW_ReservateCancel_MessageBoxUI.h"

#include "CAppStringTable.h"

namespace
{
// A missing table or text becomes an empty string, so the joined cancel caption below can be built
// without checking either half.
std::string GWReservateBoxText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : "";
}
} // namespace

CGW_ReservateCancel_MessageBoxUI::CGW_ReservateCancel_MessageBoxUI() : CUIBase(8)
{
    m_kItems.Add("DID_GW_OK_RESERVATECANCEL_OK", eSTRING, GWReservateBoxText("CLOSE").c_str());
    m_kItems.Add("DID_GW_OK_RESERVATECANCEL_CANCEL", eSTRING,
                 (GWReservateBoxText("RESERVATE") + GWReservateBoxText("CANCEL")).c_str());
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
