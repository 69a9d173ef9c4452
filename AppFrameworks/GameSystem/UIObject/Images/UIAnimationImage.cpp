/*
 * Plays a picture assembled from pieces by letting tracks change those pieces and then turning
 * them into screen rectangles. Update advances each track, applies the key it returns to one piece
 * or to all, and calls RebuildRects once; Draw only renders the textures that were filled there.
 * Pieces refer to textures by number and tracks refer to pieces by index, so both numberings must
 * stay stable while an animation is in use. The TakePieces methods build pieces from an existing
 * image or text and take over its rectangle.
 */
#include "UIAnimationImage.h"

#include <algorithm>

#include "CAppUIManager.h"
#include "NiMBCString2D.h"
#include "NiRenderer.h"
#include "NiScreenTexture.h"
#include "NiTexturingProperty.h"
#include "UIAnimationTrack.h"
#include "UIFocusManager.h"
#include "UIScreenClip.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "winuser.h"


UIAnimationImage::UIAnimationImage()
{
    // OnLButtonDown gives this image the focus, which it needs for the Space key to reach
    // OnKeyDown.
    SetFocusEnable(true);
}

UIAnimationImage::~UIAnimationImage()
{
    ClearTracks();
    ClearPieces();
}

// Null at any step of the chain gives null, so callers may pass a missing screen texture.
NiTexture* UIAnimationImage::TextureOf(NiScreenTexture* pkImage)
{
    NiTexturingProperty* pkTexturing = pkImage != nullptr ? pkImage->GetTexturingProperty() : nullptr;
    NiTexturingProperty::Map* pkMap = pkTexturing != nullptr ? pkTexturing->GetBaseMap() : nullptr;
    return pkMap != nullptr ? pkMap->GetTexture() : nullptr;
}

void UIAnimationImage::SetTexture(std::uint8_t ucNumber, NiTexture* pkTexture)
{
    NiRefPtr<NiScreenTexture> spImage = new NiScreenTexture(pkTexture);
    // Modulate multiplies the texture by the rectangle's colour, which lets a piece's colour and
    // alpha take effect.
    if (NiTexturingProperty* pkTexturing = spImage->GetTexturingProperty())
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_kTextures[ucNumber] = spImage;
}

std::uint8_t UIAnimationImage::GetTextureNumber(NiTexture* pkTexture)
{
    for (const auto& kEntry : m_kTextures)
    {
        // A null texture matches no entry, so it gets an entry of its own.
        if (pkTexture != nullptr && TextureOf(kEntry.second) == pkTexture)
            return kEntry.first;
    }
    // A number already in use would replace another texture: the next free one is taken instead.
    std::uint32_t uiNumber = static_cast<std::uint32_t>(m_kTextures.size());
    // The search begins at the stored count and does not go back to lower gaps: with numbers 0 and
    // 2 in use it starts at 2 and ends at 3, leaving 1 free. The 32-bit counter can reach 256,
    // where an 8-bit one would wrap to 0.
    while (uiNumber < 256 && m_kTextures.count(static_cast<std::uint8_t>(uiNumber)) != 0)
        uiNumber++;
    if (uiNumber >= 256)
        uiNumber = 255;
    SetTexture(static_cast<std::uint8_t>(uiNumber), pkTexture);
    return static_cast<std::uint8_t>(uiNumber);
}

NiScreenTexture* UIAnimationImage::GetScreenTexture(std::uint8_t ucNumber) const
{
    const auto kFound = m_kTextures.find(ucNumber);
    return kFound != m_kTextures.end() ? kFound->second.Get() : nullptr;
}

void UIAnimationImage::GrowBounds(const UIRect& kRect)
{
    // The first rectangle is taken as it is, so the default rectangle does not stretch the box.
    // After that the box is the union: (10,20,50,60) with (0,30,40,90) gives (0,20,50,90).
    if (!m_bHasBounds)
    {
        m_kBounds = kRect;
        m_bHasBounds = true;
        return;
    }
    m_kBounds = UIRect(std::min(m_kBounds.m_sLeft, kRect.m_sLeft), std::min(m_kBounds.m_sTop, kRect.m_sTop),
                       std::max(m_kBounds.m_sRight, kRect.m_sRight), std::max(m_kBounds.m_sBottom, kRect.m_sBottom));
}

std::int32_t UIAnimationImage::AddPiece(std::int32_t iID, std::int32_t iKind, std::int16_t sTexLeft,
                                        std::int16_t sTexTop, const UIRect& kRect, const NiColorA& kColor)
{
    UIAnimationPiece* pkPiece = new UIAnimationPiece;
    pkPiece->m_iID = iID;
    pkPiece->m_iKind = iKind;
    pkPiece->m_sTexLeft = sTexLeft;
    pkPiece->m_sTexTop = sTexTop;
    pkPiece->m_kRect = kRect;
    pkPiece->m_kColor = kColor;
    return AddPieceRecord(pkPiece);
}

// Ownership passes to the image, and the returned index is the number by which GetPiece and the
// track targets find the piece. The bounds grow only here, from the rectangle at the time of
// adding; keys that move a piece later do not change them.
std::int32_t UIAnimationImage::AddPieceRecord(UIAnimationPiece* pkPiece)
{
    if (pkPiece == nullptr)
        return -1;
    GrowBounds(pkPiece->m_kRect);
    m_kPieces.emplace_back(pkPiece);
    return static_cast<std::int32_t>(m_kPieces.size() - 1);
}

void UIAnimationImage::AddTrack(UIAnimationTrack* pkTrack)
{
    if (pkTrack != nullptr)
        m_kTracks.emplace_back(pkTrack);
}

// The pointer remains owned by the image and is dead after ClearPieces.
UIAnimationPiece* UIAnimationImage::GetPiece(std::uint32_t uiIndex) const
{
    return uiIndex < m_kPieces.size() ? m_kPieces[uiIndex].get() : nullptr;
}

UIAnimationTrack* UIAnimationImage::GetTrack(std::uint32_t uiIndex) const
{
    return uiIndex < m_kTracks.size() ? m_kTracks[uiIndex].get() : nullptr;
}

// Tracks keep their target numbers, which then apply to whatever pieces are added next. The screen
// textures hold their old rectangles until the next RebuildRects.
void UIAnimationImage::ClearPieces()
{
    m_kPieces.clear();
    m_kBounds = UIRect();
    m_bHasBounds = false;
}

void UIAnimationImage::ClearTracks()
{
    m_kTracks.clear();
}

// Only the tracks and the state change here; the rectangles follow at the next Update.
void UIAnimationImage::Play(std::int16_t sStartFrame)
{
    for (const auto& spTrack : m_kTracks)
        spTrack->Start(sStartFrame);
    m_iPlayState = PLAYING;
}

void UIAnimationImage::PlayFromTime(float fSeconds)
{
    for (const auto& spTrack : m_kTracks)
        spTrack->StartAtTime(fSeconds);
    m_iPlayState = PLAYING;
}

// The last rectangles stay in the textures, so a finished animation keeps showing its final
// picture.
void UIAnimationImage::Stop()
{
    if (m_iPlayState == STOPPED)
        return;
    for (const auto& spTrack : m_kTracks)
        spTrack->Stop();
    m_iPlayState = STOPPED;
}

void UIAnimationImage::Pause()
{
    for (const auto& spTrack : m_kTracks)
        spTrack->Pause();
    m_iPlayState = PAUSED;
}

void UIAnimationImage::Resume()
{
    for (const auto& spTrack : m_kTracks)
        spTrack->Resume();
    m_iPlayState = PLAYING;
}

void UIAnimationImage::SetDuration(float fSeconds)
{
    for (const auto& spTrack : m_kTracks)
    {
        if (spTrack->GetEndKey() != nullptr)
            spTrack->SetEndFrame(UIAnimationFrameAt(fSeconds, spTrack->GetFrequency()));
    }
}

void UIAnimationImage::Update(float fTime, float fDelta)
{
    if (m_iPlayState == STOPPED || m_iPlayState == PAUSED)
        return;
    bool bChanged = false;
    bool bActive = false;
    for (const auto& spTrack : m_kTracks)
    {
        // Advance hands over a new key that this loop must delete, or null when the track has
        // nothing to apply in this step.
        std::unique_ptr<UIAnimationKey> spKey(spTrack->Advance(fDelta));
        if (!spKey)
        {
            // A track that gives no key but is still active keeps the image playing; without this
            // the image would stop during such a step.
            bActive |= spTrack->IsActive();
            continue;
        }
        const std::int16_t sTarget = spTrack->GetTarget();
        if (sTarget == -1)
        {
            // Target -1 addresses every piece. Tracks are applied in their stored order, so a
            // later track wins where two set the same value.
            for (const auto& spPiece : m_kPieces)
                spKey->Apply(*spPiece);
        }
        else if (UIAnimationPiece* pkPiece = GetPiece(static_cast<std::uint32_t>(static_cast<std::uint16_t>(sTarget))))
        {
            // Other negative targets are refused here: -2 turns into index 65534 above, which
            // would be a real piece in a list that long.
            if (sTarget >= 0)
                spKey->Apply(*pkPiece);
        }
        bChanged = true;
    }
    if (bChanged || bActive)
        RebuildRects();
    else
        Stop();
}

void UIAnimationImage::RebuildRects()
{
    // Emptying comes first because every shown piece is added anew below; otherwise the rectangles
    // would pile up with each update.
    for (const auto& kEntry : m_kTextures)
    {
        kEntry.second->RemoveAllScreenRects();
        UIMarkImageChanged(kEntry.second);
    }
    const UIRect& kScreen = GetScreenRect();
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    for (const auto& spPiece : m_kPieces)
    {
        const UIAnimationPiece& kPiece = *spPiece;
        if (kPiece.m_iKind == UIAnimationPiece::KIND_CONTROL)
        {
            UIObjectBase* pkControl = pkUI != nullptr ? pkUI->FindObjectByID(kPiece.m_iID) : nullptr;
            // The image skips itself, so that a control piece cannot hide or move the picture that
            // is being rebuilt.
            if (pkControl == nullptr || pkControl == this)
                continue;
            pkControl->SetShow(kPiece.m_bShown);
            // A control receives the piece rectangle unchanged, while texture pieces below are
            // offset by this image's screen corner.
            if (kPiece.m_bShown)
                pkControl->SetRect(kPiece.m_kRect);
            continue;
        }
        // The range is checked before the cast to 8 bits, where an id of 256 would become texture
        // 0.
        if (!kPiece.m_bShown || kPiece.m_iID < 0 || kPiece.m_iID > 255)
            continue;
        NiScreenTexture* pkImage = GetScreenTexture(static_cast<std::uint8_t>(kPiece.m_iID));
        if (pkImage == nullptr)
            continue;
        // AddScreenRect takes top before left, for the pixels and for the texture corner alike.
        // With the image at left 100, top 50 and a piece at left 10, top 5, it receives 55 and
        // then 110.
        pkImage->AddScreenRect(UIClampShort(kScreen.m_sTop + kPiece.m_kRect.m_sTop),
                               UIClampShort(kScreen.m_sLeft + kPiece.m_kRect.m_sLeft), kPiece.m_kRect.GetWidth(),
                               kPiece.m_kRect.GetHeight(), kPiece.m_sTexTop, kPiece.m_sTexLeft, kPiece.m_kColor);
    }
}

void UIAnimationImage::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow() || pkRenderer == nullptr)
        return;
    // The map is walked in ascending number, so the texture number decides the drawing order
    // between textures, not the order of the pieces.
    for (const auto& kEntry : m_kTextures)
        pkRenderer->RenderScreenTexture(kEntry.second);
}

void UIAnimationImage::UpdateRect()
{
    UIObjectBase::UpdateRect();
}

void UIAnimationImage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIAnimationImage;
}

bool UIAnimationImage::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    UIFocusManager::GetInstance()->SetFocus(this);
    return true;
}

bool UIAnimationImage::OnKeyDown(std::int32_t iVirtualKey)
{
    if (iVirtualKey == VK_SPACE)
    {
        // Space restarts from frame 0 rather than from where the image stopped, and does nothing
        // while it is paused.
        if (m_iPlayState == STOPPED)
            Play(0);
        else if (m_iPlayState == PLAYING)
            Stop();
    }
    return true;
}

void UIAnimationImage::TakePiecesFromStaticImage(UIStaticImage* pkImage)
{
    if (pkImage == nullptr)
        return;
    NiScreenTexture* pkScreen = pkImage->GetScreenImage();
    if (pkScreen == nullptr)
        return;
    const std::uint8_t ucNumber = GetTextureNumber(TextureOf(pkScreen));
    const UIRect& kOrigin = pkImage->GetScreenRect();
    for (std::uint32_t i = 0; i < pkScreen->GetRectCount(); i++)
    {
        const NiScreenTexture::ScreenRect& kRect = pkScreen->GetScreenRect(i);
        // Pixel positions are made relative to the source's corner, because RebuildRects adds this
        // image's own corner again: pixel 130 with an origin of 100 is stored as 30. New pieces
        // are appended to those already present.
        UIRect kPieceRect;
        kPieceRect.Set(UIClampShort(kRect.m_sPixLeft - kOrigin.m_sLeft), UIClampShort(kRect.m_sPixTop - kOrigin.m_sTop),
                       kRect.m_sPixWidth, kRect.m_sPixHeight);
        AddPiece(ucNumber, UIAnimationPiece::KIND_TEXTURE, kRect.m_sTexLeft, kRect.m_sTexTop, kPieceRect,
                 kRect.m_kColor);
    }
    SetRect(pkImage->GetRect());
}

void UIAnimationImage::TakePiecesFromStateImage(UIStateImage* pkImage)
{
    if (pkImage == nullptr)
        return;
    const std::uint8_t ucNumber = GetTextureNumber(TextureOf(pkImage->GetScreenImage()));
    for (std::uint32_t i = 0; i < pkImage->GetStateCount(); i++)
    {
        const UIRect* pkState = pkImage->GetStateRect(i);
        // A skipped state shifts the numbering: without state 1, state 2 becomes piece 1 in a list
        // that began empty.
        if (pkState == nullptr)
            continue;
        UIRect kPieceRect;
        // All states lie on the same spot at the image's corner and differ only in the texture
        // area they show, so tracks can flip through them.
        kPieceRect.Set(0, 0, pkState->GetWidth(), pkState->GetHeight());
        AddPiece(ucNumber, UIAnimationPiece::KIND_TEXTURE, pkState->m_sLeft, pkState->m_sTop, kPieceRect,
                 NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    }
    SetRect(pkImage->GetRect());
}

void UIAnimationImage::TakePiecesFromText(UIStaticText* pkText)
{
    if (pkText == nullptr)
        return;
    NiMBCString2D* pkString = pkText->GetTextObject();
    if (pkString == nullptr)
        return;
    const UIRect& kOrigin = pkText->GetScreenRect();
    // The page number has 8 bits, and the wider counter lets the loop end after page 255.
    for (std::uint32_t uiPage = 0; uiPage < 256; uiPage++)
    {
        NiRefPtr<NiScreenTexture> spPage = pkString->GetPageScreenTexture(static_cast<std::uint8_t>(uiPage));
        if (!spPage)
            continue;
        // Each page has its own texture, so the number is looked up per page, and the pieces of
        // one text can spread over several numbers.
        const std::uint8_t ucNumber = GetTextureNumber(TextureOf(spPage));
        for (std::uint32_t i = 0; i < spPage->GetRectCount(); i++)
        {
            const NiScreenTexture::ScreenRect& kRect = spPage->GetScreenRect(i);
            UIRect kPieceRect;
            kPieceRect.Set(UIClampShort(kRect.m_sPixLeft - kOrigin.m_sLeft), UIClampShort(kRect.m_sPixTop - kOrigin.m_sTop),
                           kRect.m_sPixWidth, kRect.m_sPixHeight);
            AddPiece(ucNumber, UIAnimationPiece::KIND_TEXTURE, kRect.m_sTexLeft, kRect.m_sTexTop, kPieceRect,
                     kRect.m_kColor);
        }
    }
    SetRect(pkText->GetRect());
}
