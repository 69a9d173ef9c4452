// CAppSlotImage: the pictures that slots holding nothing show, cut from the localized UI sheets: the inventory's
// disabled cell (the 34 x 34 cut at (106, 696) of "inven.png"), which the bank's slots past its usable count show
// too, and the square cut of any other sheet. Stateless; main thread only (it loads textures); a sheet or cut that
// cannot be loaded gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NiRefPtr.h"

class UIIconArray;
class UIStaticImage;

class CAppSlotImage
{
public:
    static constexpr std::int16_t DISABLED_CELL_LEFT = 106;
    static constexpr std::int16_t DISABLED_CELL_TOP = 696;
    static constexpr std::int16_t DISABLED_CELL_SIZE = 34;

    // The square cut of the localized sheet; null when it cannot be loaded.
    static NiRefPtr<UIStaticImage> LoadCut(const char* pcSheet, std::int16_t sLeft, std::int16_t sTop,
                                           std::int16_t sSize);
    // Gives each array (null ones skipped) a clone of the disabled cell as its disabled-slot picture; false when
    // the picture cannot be loaded (the arrays keep theirs).
    static bool GiveDisabledCell(UIIconArray* const* ppkArrays, std::size_t stCount);
};
