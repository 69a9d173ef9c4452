// CAppServiceRegion: the service region of this installation, set once by the program entry from its command
// line. Codes 0 to 10 name the languages "Kr", "Jp", "En", "Ger", "It", "Esp", "Pt", "Fr", "Tr", "Cn", "Tw";
// REGION_UNSET (11) until set. Main thread only.
#pragma once

#include <cstdint>

class CAppServiceRegion
{
public:
    static constexpr int32_t REGION_UNSET = 11;

    // The one record, created on first use with REGION_UNSET.
    static CAppServiceRegion* GetInstance();

    int32_t GetRegion() const { return m_iRegion; }
    void SetRegion(int32_t iRegion) { m_iRegion = iRegion; }

private:
    CAppServiceRegion() = default;

    int32_t m_iRegion = REGION_UNSET;
};
