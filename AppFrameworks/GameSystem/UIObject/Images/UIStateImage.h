// UIStateImage: one of several areas of one texture, chosen by a state index (a button's normal, pushed,
// mouse-over and disabled looks, the frames of a gauge). The states are texel rectangles kept in the order they
// were added; the image owns them. Each state change re-adds the one screen rectangle in opaque white, placed
// and clipped like a static image's. An unsigned data item picks the state through the image's data link.
// UIAniStateImage steps through the states over time, once or in a loop. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "UIDataLink.h"
#include "UIObjectBase.h"

class NiScreenTexture;

class UIStateImage : public UIObjectBase
{
    NiDeclareTypeRecord(UIStateImage, UIObjectBase)

public:
    UIStateImage();
    ~UIStateImage() override;

    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Into another state image only: the base part, a copy of the picture, the state, origin and every state.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // eUINT only.
    bool IsDataTypeSupported(nsDataType eType) override;
    // A null item shows state 0 (false); an unsigned item shows the state of its value.
    bool OnDataChanged(CAppDataItem* pkItem) override;
    // Without a picture nothing changes; the stored alpha changes only while there is a rectangle.
    void SetAlpha(float fAlpha) override;

    // The next state, at most the last one; the previous one, at least 0.
    virtual void NextState();
    virtual void PrevState();
    // Every state rectangle and the object get this size from their own left and top.
    virtual void SetStateSize(std::int16_t sWidth, std::int16_t sHeight);

    // Through the UI texture cache; false when there is no texture (the old picture stays). The new picture has
    // no rectangle until the next SetState.
    bool SetImageFile(const char* pcFile);
    // Appends a state; the image owns the rectangle from then on.
    void AddState(UIRect* pkRect);
    void AddStateRect(std::int16_t sLeft, std::int16_t sTop, std::int16_t sRight, std::int16_t sBottom);
    void ClearStates();
    // False for an index past the states or an image without texture; nothing changes then.
    bool SetState(std::uint32_t uiIndex);
    std::uint32_t GetState() const { return m_uiState; }
    std::uint16_t GetStateCount() const { return static_cast<std::uint16_t>(m_kStates.size()); }
    // Null past the states.
    UIRect* GetStateRect(std::uint32_t uiIndex) const;
    NiScreenTexture* GetScreenImage() const;
    const UIPoint& GetTextureOrigin() const { return m_kOrigin; }

private:
    void PlaceRect();

    NiRefPtr<NiScreenTexture> m_spScreenImage;
    std::uint32_t m_uiState = 0;
    std::vector<std::unique_ptr<UIRect>> m_kStates;
    UIPoint m_kOrigin;
};

// Shows the state of the observed unsigned item on its state image.
class UIStateImageDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};

class UIAniStateImage : public UIStateImage
{
    NiDeclareTypeRecord(UIAniStateImage, UIStateImage)

public:
    enum
    {
        PLAYING = 0,
        STOPPED = 1,
        FINISHED = 2
    };
    enum
    {
        LOOP_ONCE = 0,
        LOOP_REPEAT = 1
    };

    UIAniStateImage();
    ~UIAniStateImage() override;

    // Advances the elapsed time while playing and shows the state it falls in.
    void Update(float fTime, float fDelta) override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The state-image copy, then the times and loop type; the copy stays finished until played.
    bool CopyTo(UIObjectBase* pkTarget) override;

    // Total seconds of one pass; set the states first (the time per state is computed here). Starts playing.
    void SetAniTime(float fTotal);
    float GetAniTime() const { return m_fTotalTime; }
    float GetUnitTime() const { return m_fUnitTime; }
    float GetElapsedTime() const { return m_fElapsedTime; }
    void SetLoopType(std::int32_t iType) { m_iLoopType = iType; }
    std::int32_t GetLoopType() const { return m_iLoopType; }
    void SetPlayState(std::int32_t iState) { m_iPlayState = iState; }
    std::int32_t GetPlayState() const { return m_iPlayState; }
    void Play(float fStartTime);
    void Stop() { m_iPlayState = STOPPED; }
    void Resume() { m_iPlayState = PLAYING; }
    void ShowLastState();
    // time / time per state; 0 when the time per state is not positive and finite.
    float TimeToState(float fTime) const;

private:
    float m_fTotalTime = 0.0f;
    float m_fElapsedTime = 0.0f;
    float m_fUnitTime = 0.0f;
    std::int32_t m_iPlayState = PLAYING;
    std::int32_t m_iLoopType = LOOP_ONCE;
};
