/*
 * Holds the size, format and refresh rates of one display mode and matches a requested rate to a
 * listed one. The constructor puts in the first rate, later ones are appended behind it, and the
 * search walks them in that order.
 */
#include "NiDX9DisplayModeInfo.h"

#include "NiDX9AdapterCatalog.h"

NiDX9DisplayModeInfo::NiDX9DisplayModeInfo(UINT uiWidth, UINT uiHeight, D3DFORMAT eFormat, UINT uiRefreshRate)
    : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_iBitsPerPixel(NiDX9AdapterCatalog::GetFormatBitsPerPixel(eFormat)),
      m_eFormat(eFormat)
{
    m_kRefreshRates.AddTail(uiRefreshRate);
}

void NiDX9DisplayModeInfo::AddRefreshRate(UINT uiRefreshRate)
{
    m_kRefreshRates.AddTail(uiRefreshRate);
}

UINT NiDX9DisplayModeInfo::FindClosestRefreshRate(UINT uiRefreshRate) const
{
    if (uiRefreshRate == 0)
        return 0;
    UINT uiBest = 0;
    UINT uiBestDistance = 0;
    bool bFound = false;
    for (NiTPointerList<UINT>::Pos kPos = m_kRefreshRates.GetHeadPos(); kPos;)
    {
        UINT uiRate = m_kRefreshRates.GetNext(kPos);
        // Subtracts the smaller from the larger because UINT would wrap below zero.
        UINT uiDistance = uiRate > uiRefreshRate ? uiRate - uiRefreshRate : uiRefreshRate - uiRate;
        // Strict less-than keeps the earlier rate on a tie: with 60 and 70 listed, a request for
        // 65 gives 60.
        if (!bFound || uiDistance < uiBestDistance)
        {
            uiBest = uiRate;
            uiBestDistance = uiDistance;
            bFound = true;
        }
    }
    return uiBest;
}
