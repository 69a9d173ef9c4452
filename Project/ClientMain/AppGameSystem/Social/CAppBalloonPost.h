// CAppBalloonPost: one post of the party-recruiting board as the server reports it: the poster's ids and name,
// the map's display name, the face values, three row values, the category and the text. Owned by
// CAppBalloonBoardSystem. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppBalloonPost
{
public:
    static constexpr std::uint32_t CATEGORY_COUNT = 4;

    std::uint32_t m_uiPosterID = 0;
    std::uint32_t m_uiSecondID = 0;
    std::string m_kName;
    std::string m_kMapName;
    std::uint32_t m_uiFaceA = 0;
    std::uint32_t m_uiFaceB = 0;
    std::uint8_t m_ucValue3 = 0;
    std::uint8_t m_ucValue4 = 0;
    std::uint8_t m_ucValue8 = 0;
    std::uint32_t m_uiCategory = 0;
    std::string m_kText;

    // The face icon set: "ccf%d" with 2 x B + 4 x A.
    std::string GetFaceIconSet() const;
};
