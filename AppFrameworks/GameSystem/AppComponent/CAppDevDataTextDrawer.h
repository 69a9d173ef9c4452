// CAppDevDataTextDrawer: the developer panel's lines as screen text. Each pen position on the panel keeps one
// text object in the font manager's first font (style 3), so a line whose text does not change between frames
// keeps its layout; a line is set with its colour, placed and drawn (its background first when it has one).
// Without a font nothing is drawn and lines measure 0. Main thread only.
#pragma once

#include "CAppDevDataControlManager.h"
#include "NiMBCString2D.h"

#include <cstdint>
#include <map>
#include <utility>

class CAppDevDataTextDrawer : public CAppDevDataLineDrawer
{
public:
    void DrawLine(NiRenderer* pkRenderer, const char* pcText, int32_t iX, int32_t iY, const NiColorA& kColor) override;
    int32_t GetLineHeight(const char* pcText) const override;

    // The text object of a pen position, or null when nothing was drawn there.
    NiMBCString2D* GetLineText(int32_t iX, int32_t iY) const;
    std::uint32_t GetLineTextCount() const { return static_cast<std::uint32_t>(m_kLines.size()); }

private:
    std::map<std::pair<int32_t, int32_t>, NiMBCString2DPtr> m_kLines;
    int32_t m_iLastHeight = 0;
};
