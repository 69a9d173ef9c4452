/*
 * Draws each panel line through a text object kept per pen position. DrawLine records the height
 * of what it drew, and GetLineHeight returns that record whatever text it is given, so ask for the
 * height after drawing the line.
 */
#include "CAppDevDataTextDrawer.h"

#include "CAppFontManager.h"

void CAppDevDataTextDrawer::DrawLine(NiRenderer* pkRenderer, const char* pcText, int32_t iX, int32_t iY,
                                     const NiColorA& kColor)
{
    m_iLastHeight = 0;
    CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer();
    NiMBCFont* pkFont = pkFonts ? pkFonts->GetFont(0) : nullptr;
    if (!pkFont)
        return;
    NiMBCString2DPtr& spLine = m_kLines[{iX, iY}];
    // The map reference makes the assignment fill this position's slot; a line whose font is no
    // longer the current one gets a new object.
    if (!spLine || spLine->GetFont() != pkFont)
        spLine = new NiMBCString2D(pkFont, static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY));
    spLine->SetColoredTextFormatted(kColor, "%s", pcText ? pcText : "");
    spLine->SetPosition(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY));
    if (spLine->GetBackgroundTexture())
        spLine->DrawBackground(pkRenderer);
    spLine->Draw(pkRenderer);
    m_iLastHeight = spLine->GetHeight();
}

int32_t CAppDevDataTextDrawer::GetLineHeight(const char*) const
{
    return m_iLastHeight;
}

NiMBCString2D* CAppDevDataTextDrawer::GetLineText(int32_t iX, int32_t iY) const
{
    auto it = m_kLines.find({iX, iY});
    return it != m_kLines.end() ? it->second.Get() : nullptr;
}
