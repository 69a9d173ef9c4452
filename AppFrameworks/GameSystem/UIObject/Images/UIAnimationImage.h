// UIAnimationImage: a key-framed UI picture made of pieces (areas of its numbered textures, or other controls found
// by UI id) and tracks that move, size, colour, fade and flip through the pieces over time. Game code plays,
// pauses, resumes and stops it; Space on the focused image toggles it. The image owns its pieces, tracks and
// screen textures; a clone has none of them. Each update of a playing image rebuilds the screen rectangles of its
// textures from the pieces. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "NiColorA.h"
#include "NiRefPtr.h"
#include "UIAnimationKey.h"
#include "UIObjectBase.h"

class NiScreenTexture;
class NiTexture;
class UIAnimationTrack;
class UIStateImage;
class UIStaticImage;
class UIStaticText;

class UIAnimationImage : public UIObjectBase
{
    NiDeclareTypeRecord(UIAnimationImage, UIObjectBase)

public:
    enum
    {
        PLAYING = 0,
        STOPPED = 1,
        PAUSED = 2
    };

    UIAnimationImage();
    ~UIAnimationImage() override;

    // Each screen texture, when shown.
    void Draw(NiRenderer* pkRenderer) override;
    // Advances every track and applies their keys, then rebuilds the rectangles; stops when no track is left.
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Takes the keyboard focus; handled.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Space plays a stopped image and stops a playing one; every key is handled.
    bool OnKeyDown(std::int32_t iVirtualKey) override;

    // A screen texture (modulate) for the texture under the number, replacing an older one.
    void SetTexture(std::uint8_t ucNumber, NiTexture* pkTexture);
    // The number of the screen texture that shows the texture; else a new one under the lowest free number from
    // the count of stored textures on.
    std::uint8_t GetTextureNumber(NiTexture* pkTexture);
    NiScreenTexture* GetScreenTexture(std::uint8_t ucNumber) const;
    const std::map<std::uint8_t, NiRefPtr<NiScreenTexture>>& GetTextures() const { return m_kTextures; }

    std::int32_t AddPiece(std::int32_t iID, std::int32_t iKind, std::int16_t sTexLeft, std::int16_t sTexTop,
                          const UIRect& kRect, const NiColorA& kColor);
    // Takes the piece; -1 for null.
    std::int32_t AddPieceRecord(UIAnimationPiece* pkPiece);
    // Takes the track (null ignored).
    void AddTrack(UIAnimationTrack* pkTrack);
    UIAnimationPiece* GetPiece(std::uint32_t uiIndex) const;
    UIAnimationTrack* GetTrack(std::uint32_t uiIndex) const;
    std::uint32_t GetPieceCount() const { return static_cast<std::uint32_t>(m_kPieces.size()); }
    std::uint32_t GetTrackCount() const { return static_cast<std::uint32_t>(m_kTracks.size()); }
    std::int32_t GetPlayState() const { return m_iPlayState; }
    const UIRect& GetBounds() const { return m_kBounds; }

    void Play(std::int16_t sStartFrame);
    void PlayFromTime(float fSeconds);
    void Stop();
    void Pause();
    void Resume();
    // The end frame of every track with an end key becomes seconds / its frequency.
    void SetDuration(float fSeconds);

    void TakePiecesFromStaticImage(UIStaticImage* pkImage);
    void TakePiecesFromStateImage(UIStateImage* pkImage);
    void TakePiecesFromText(UIStaticText* pkText);
    void ClearPieces();
    void ClearTracks();

    // Empties every screen texture and adds the rectangles of the shown pieces; places the control pieces.
    void RebuildRects();

private:
    void GrowBounds(const UIRect& kRect);
    // The texture shown by a screen texture's base map.
    static NiTexture* TextureOf(NiScreenTexture* pkImage);

    std::map<std::uint8_t, NiRefPtr<NiScreenTexture>> m_kTextures;
    std::vector<std::unique_ptr<UIAnimationPiece>> m_kPieces;
    std::vector<std::unique_ptr<UIAnimationTrack>> m_kTracks;
    std::int32_t m_iPlayState = STOPPED;
    UIRect m_kBounds;
    bool m_bHasBounds = false;
};
