/*
 * Draws copies of one layout picture over the actors of an id list. Loading keeps the control, its
 * screen image, whose first rectangle is the template for size, texture place and colour, and an
 * emptied clone of that image. Each draw fills the clone with a rectangle per visible actor,
 * submits it once and empties it, so the control's own rectangles stay as they are. A load must
 * have succeeded before any mark shows.
 */
#include "CAppShipLockOnMarks.h"

#include <algorithm>
#include <cstdio>

#include "CAppActorBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiScreenTexture.h"
#include "UIAnimationImage.h"
#include "UIIDRegistry.h"
#include "UINode.h"
#include "UIStaticImage.h"
#include "UIStream.h"

namespace
{
constexpr uint16_t ALL_RECT_CHANGES = 0x000F;
} // namespace

CAppShipLockOnMarks::CAppShipLockOnMarks() = default;

CAppShipLockOnMarks::~CAppShipLockOnMarks() = default;

bool CAppShipLockOnMarks::Load(const char* pcFormat, const char* pcUID)
{
    char acPath[CAppPathManager::PATH_SIZE];
    std::snprintf(acPath, sizeof acPath, pcFormat, g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "");
    return LoadFile(acPath, pcUID);
}

bool CAppShipLockOnMarks::LoadFile(const char* pcPath, const char* pcUID)
{
    // The old picture goes first and the members are set again only after the checks below, so a
    // failed lookup leaves nothing to draw.
    m_spControl = nullptr;
    m_spImage = nullptr;
    m_spClone = nullptr;
    UIStream kStream;
    if (!pcPath || !kStream.Load(pcPath) || kStream.GetNumObject() == 0)
        return false;
    NiRefPtr<UIObjectBase> spTop = kStream.GetObjectAt(0);
    UINode* pkTop = NiCastTo<UINode>(spTop.Get());
    const int32_t iID = UIIDRegistry::GetInstance()->GetID(pcUID);
    UIObjectBase* pkControl = pkTop ? pkTop->FindChildByID(iID) : nullptr;
    // The top object can itself be the wanted control. An id of -1 is kept out so that it cannot
    // match a top object whose own id is -1.
    if (!pkControl && spTop && iID != -1 && spTop->GetID() == iID)
        pkControl = spTop;
    if (!pkControl)
        return false;
    NiScreenTexture* pkImage = nullptr;
    if (const UIStaticImage* pkStatic = NiCastTo<UIStaticImage>(pkControl))
        pkImage = pkStatic->GetScreenImage();
    else if (const UIAnimationImage* pkAnimation = NiCastTo<UIAnimationImage>(pkControl))
        pkImage = pkAnimation->GetScreenTexture(0);
    if (!pkImage || pkImage->GetRectCount() == 0)
        return false;
    m_spControl = pkControl;
    m_spImage = pkImage;
    m_spClone = NiCastTo<NiScreenTexture>(pkImage->Clone());
    if (m_spClone)
        m_spClone->RemoveAllScreenRects();
    return m_spClone != nullptr;
}

void CAppShipLockOnMarks::Update(float fTime, float fDeltaTime)
{
    if (m_spControl)
        m_spControl->Update(fTime, fDeltaTime);
}

uint32_t CAppShipLockOnMarks::Draw(NiRenderer* pkRenderer, const NiCamera* pkCamera, std::vector<int32_t>& kIDs)
{
    // These early returns come before the pruning below, so ids of vanished objects stay in the
    // list until a draw gets past them.
    if (kIDs.empty() || !m_spClone || !m_spImage || m_spImage->GetRectCount() == 0)
        return 0;
    const NiRenderTargetGroup* pkTarget = pkRenderer ? pkRenderer->GetCurrentRenderTargetGroup() : nullptr;
    if (!pkTarget)
        pkTarget = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (!pkTarget || !pkCamera)
        return 0;
    const float fW = float(pkTarget->GetWidth(0)), fH = float(pkTarget->GetHeight(0));
    const NiScreenTexture::ScreenRect& kMark = m_spImage->GetScreenRect(0);
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    m_spClone->RemoveAllScreenRects();
    // Ids whose object went or is no actor leave the list; the others get a mark when they are on the screen.
    auto itKept = std::remove_if(
        kIDs.begin(), kIDs.end(),
        [&](int32_t iID)
        {
            CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(iID)) : nullptr;
            const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
            if (!pkActor)
                return true;
            const NiNode* pkNode = pkActor->GetAttachNode(2);
            if (!pkNode)
                pkNode = pkActor->GetNode();
            // The projected y grows upwards while rectangle rows grow downwards, hence 1 - fY.
            // With a target 600 high and a mark 32 high, fY = 0.75 gives the top row 0.25 * 600 -
            // 16 = 134. AddScreenRect takes the top before the left.
            float fX = 0.0f, fY = 0.0f;
            if (pkNode && pkCamera->WorldPointToScreen(pkNode->GetWorldTranslate(), fX, fY, PROJECT_TOLERANCE))
                m_spClone->AddScreenRect(int16_t((1.0f - fY) * fH - kMark.m_sPixHeight * 0.5f),
                                         int16_t(fX * fW - kMark.m_sPixWidth * 0.5f), kMark.m_sPixWidth,
                                         kMark.m_sPixHeight, kMark.m_sTexTop, kMark.m_sTexLeft, kMark.m_kColor);
            return false;
        });
    // remove_if runs its test once per entry, so an id listed twice gets two marks. It only moves
    // the kept ids forward; this call shortens the list.
    kIDs.erase(itKept, kIDs.end());
    const uint32_t uiDrawn = m_spClone->GetRectCount();
    if (uiDrawn != 0)
    {
        // Places, sizes and count all change from draw to draw.
        m_spClone->SetChangeFlags(ALL_RECT_CHANGES);
        pkRenderer->RenderScreenTexture(m_spClone);
        m_spClone->RemoveAllScreenRects();
    }
    return uiDrawn;
}
