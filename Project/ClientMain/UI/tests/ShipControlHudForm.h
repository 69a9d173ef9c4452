// The sea HUD's form as the ship control HUD's tests lay it out: the four needle images (each a picture made from
// pixels), the speed bar with its bar image and the two state images, in the UI manager's layer 2.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "CAppFontManager.h"
#include "CAppUIManager.h"
#include "NiPixelData.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UITextureCache.h"
#include "UITooltipManager.h"

namespace ShipHudForm
{
// The pixel colour (0xAABBGGRR as the RGBA32 texel) at (x, y) of a picture of the size.
using PixelFn = std::function<std::uint32_t(std::int32_t, std::int32_t, std::int32_t)>;

inline std::uint32_t Solid(std::uint32_t uiTexel, std::int32_t, std::int32_t, std::int32_t)
{
    return uiTexel;
}

inline UIStaticImage* AddImage(UIObjectBase* pkParent, const char* pcUID, std::int16_t sX, std::int16_t sY,
                               std::int16_t sSize, std::int16_t sHeight, const PixelFn& kPixel)
{
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(sSize, sHeight, NiTexelFormat::RGBA32);
    auto* puiTexels = reinterpret_cast<std::uint32_t*>(spPixels->GetPixels());
    for (std::int32_t iY = 0; iY < sHeight; ++iY)
        for (std::int32_t iX = 0; iX < sSize; ++iX)
            puiTexels[iY * sSize + iX] = kPixel(iX, iY, sSize);
    auto* pkImage = new UIStaticImage;
    pkImage->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
    EXPECT_TRUE(pkImage->SetImageFromPixelData(spPixels, sSize, sHeight));
    UIRect kRect;
    kRect.Set(sX, sY, sSize, sHeight);
    pkImage->SetRect(kRect);
    if (auto* pkNode = NiCastTo<UINode>(pkParent))
        pkNode->AddChildNode(pkImage);
    return pkImage;
}

struct Layout
{
    UIForm* m_pkForm = nullptr;
    UIProgressBar* m_pkBar = nullptr;
};

// The form at the origin: ship image 40 x 40 at (100, 60) (the needles' centre (120, 80)), the other needles of
// the sizes given at the same place, the speed bar image 10 x 60 at (20, 20), the state images without pictures.
inline Layout Build(const PixelFn& kThrottle, const PixelFn& kBar, bool bWithForm = true)
{
    UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
    Layout kLayout;
    kLayout.m_pkForm = new UIForm;
    kLayout.m_pkForm->SetID(pkIDs->RegisterID(bWithForm ? "UID_SHIPCONTROL_VIEW" : "UID_OTHER_VIEW"));
    UIRect kRect;
    kRect.Set(0, 0, 200, 160);
    kLayout.m_pkForm->SetRect(kRect);
    const PixelFn kWhite = [](std::int32_t iX, std::int32_t iY, std::int32_t s)
    { return Solid(0xFFFFFFFFu, iX, iY, s); };
    AddImage(kLayout.m_pkForm, "UID_SHIP_DIRECTION", 100, 60, 40, 40, kWhite);
    AddImage(kLayout.m_pkForm, "UID_WIND_DIRECTION", 100, 60, 40, 40, kWhite);
    AddImage(kLayout.m_pkForm, "UID_CARDINAL_POINTS", 100, 60, 40, 40, kWhite);
    AddImage(kLayout.m_pkForm, "UID_THROTTLE_SPEED", 100, 60, 40, 40, kThrottle);
    for (const char* pcState : {"UID_SHIPBREAK_STATE", "UID_CREW_STATE"})
    {
        auto* pkState = new UIStateImage;
        pkState->SetID(pkIDs->RegisterID(pcState));
        kLayout.m_pkForm->AddChildNode(pkState);
    }
    kLayout.m_pkBar = new UIProgressBar;
    kLayout.m_pkBar->SetID(pkIDs->RegisterID("UID_SHIPSPEED_PROGRESSBAR"));
    kRect.Set(20, 20, 10, 60);
    kLayout.m_pkBar->SetRect(kRect);
    kLayout.m_pkBar->SetBarImage(AddImage(nullptr, "UID_SHIPSPEED_BAR", 0, 0, 10, 60, kBar));
    kLayout.m_pkBar->SetRange(0.0, 1.0, 0.0);
    kLayout.m_pkBar->SetValue(1.0);
    kLayout.m_pkForm->AddChildNode(kLayout.m_pkBar);
    CAppUIManager::GetInstance()->AddForm(2, kLayout.m_pkForm);
    kLayout.m_pkForm->UpdateRect();
    return kLayout;
}

inline void TearDownUI()
{
    UITooltipManager::DestroyInstance();
    CAppFontManager::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    UITextureCache::DestroyInstance();
    UIObjectBase::SetScreenSize(0, 0);
}
} // namespace ShipHudForm
