// NiUVData: the keys of a texture-coordinate animation, four float channels in stream order: U offset, V offset,
// U tiling, V tiling; and four working values (offsets 0, tilings 1 at construction) that the texture-coordinate
// controller applies last, neither streamed, compared nor printed. Main thread.
#pragma once

#include "NiKeyChannelData.h"

class NiUVData : public NiKeyChannelData
{
    NiDeclareTypeRecord(NiUVData, NiObject)

public:
    enum : std::uint32_t
    {
        U_OFFSET = 0,
        V_OFFSET = 1,
        U_TILING = 2,
        V_TILING = 3
    };

    NiUVData();

    NiTimedKey* GetKeys(std::uint32_t uiChannel, std::uint32_t& uiCount, std::uint32_t& uiKind,
                        std::uint8_t& ucSize) const
    {
        return GetChannel(uiChannel).GetKeys(uiCount, uiKind, ucSize);
    }
    void ReplaceKeyArray(std::uint32_t uiChannel, NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(uiChannel).Replace(pkKeys, uiCount, uiKind);
    }

    // Working values in channel order, reset to 0, 0, 1, 1.
    float m_afWorking[4];
    void ResetWorkingValues();
};
