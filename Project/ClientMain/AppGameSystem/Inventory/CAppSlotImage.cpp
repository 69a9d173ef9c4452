/*
 * Loads square cuts of UI sheets and gives icon arrays their disabled-slot picture, loading it
 * once and cloning it per array.
 */
#include "CAppSlotImage.h"

#include "CAppPathManager.h"
#include "NiRefString.h"
#include "UIIconArray.h"
#include "UIStaticImage.h"

NiRefPtr<UIStaticImage> CAppSlotImage::LoadCut(const char* pcSheet, std::int16_t sLeft, std::int16_t sTop,
                                               std::int16_t sSize)
{
    // Starts as the plain sheet name, which stays in use when there is no path manager.
    NiRefString kPath(pcSheet);
    if (g_pkAppPathManager)
        g_pkAppPathManager->GetLocalizedImagePath(pcSheet, kPath);
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    if (!spImage->SetImageFile(kPath.GetText(), sLeft, sTop, sSize, sSize))
        return nullptr;
    return spImage;
}

bool CAppSlotImage::GiveDisabledCell(UIIconArray* const* ppkArrays, std::size_t stCount)
{
    const NiRefPtr<UIStaticImage> spImage =
        LoadCut("inven.png", DISABLED_CELL_LEFT, DISABLED_CELL_TOP, DISABLED_CELL_SIZE);
    if (!spImage)
        return false;
    for (std::size_t st = 0; st < stCount; ++st)
    {
        if (!ppkArrays[st])
            continue;
        // Each array gets its own clone, so no two arrays share one image object.
        NiRefPtr<UIObjectBase> spClone;
        spImage->Clone(spClone);
        ppkArrays[st]->SetDisabledSlotImage(spClone);
    }
    return true;
}
