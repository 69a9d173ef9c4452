// UIAnimationKey: one key of an animation track: a frame number and a value of one of five kinds (the piece shown,
// a colour, an alpha, a size, a position), which it can interpolate towards another key of its kind, apply to a
// piece, and read from and write as layout text. Keys are made by kind through Create. Values that reach integers
// (piece numbers, sizes, positions) are rounded and clamped to 16 bits; a value that is not a finite number never
// does. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "NiColorA.h"
#include "UIRect.h"

// One picture of an animation image: an area of one of its textures (kind 0) or another UI control (kind 1).
struct UIAnimationPiece
{
    enum
    {
        KIND_TEXTURE = 0,
        KIND_CONTROL = 1
    };
    bool m_bShown = true;
    // The texture number (kind 0) or the UI id of the control (kind 1).
    std::int32_t m_iID = 0;
    std::int16_t m_sTexLeft = 0;
    std::int16_t m_sTexTop = 0;
    NiColorA m_kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    // Relative to the animation image (kind 0), the control's layout rectangle (kind 1).
    UIRect m_kRect;
    std::int32_t m_iKind = KIND_TEXTURE;
};

class UIAnimationKey
{
public:
    enum Kind
    {
        eFRAME = 0,
        eCOLOR = 1,
        eALPHA = 2,
        eSIZE = 3,
        ePOSITION = 4
    };

    // A key of the kind with a zero value; null for an unknown kind.
    static UIAnimationKey* Create(std::int32_t iKind);
    // The kind of a layout name ("eFRAME" ... "ePOSITION"), -1 for another text.
    static std::int32_t KindFromName(const char* pcName);

    virtual ~UIAnimationKey() = default;
    // A new key of the same kind (zero value, frame 0).
    virtual UIAnimationKey* Clone() const = 0;
    // Copies the frame number and the value into a key of the same kind (nothing for another kind).
    virtual void CopyTo(UIAnimationKey* pkOther) const = 0;
    // This key's value becomes start + d + d (1 - t) bias with d = (end - start) t; start and end of this kind.
    virtual void Interpolate(const UIAnimationKey* pkStart, const UIAnimationKey* pkEnd, float fT, float fBias) = 0;
    virtual void Apply(UIAnimationPiece& kPiece) const = 0;
    // Reads the value from layout text (numbers separated by commas); false, value unchanged, for a bad text.
    virtual bool ReadValue(const char* pcText) = 0;
    virtual std::string WriteValue() const = 0;
    // The piece number of a frame key; 0 for the other kinds.
    virtual std::int16_t GetPieceNumber() const { return 0; }

    std::int32_t GetKind() const { return m_iKind; }
    std::int16_t GetFrame() const { return m_sFrame; }
    void SetFrame(std::int16_t sFrame) { m_sFrame = sFrame; }
    // A copy of this key (kind, frame and value).
    UIAnimationKey* Duplicate() const;

protected:
    explicit UIAnimationKey(std::int32_t iKind) : m_iKind(iKind) {}

private:
    std::int32_t m_iKind;
    std::int16_t m_sFrame = 0;
};

// The interpolation of one channel: a + d + d (1 - t) bias with d = (b - a) t.
double UIAnimationBlend(double dA, double dB, double dT, double dBias);
// A number rounded by adding 0.5 and truncating, clamped to 16 bits; 0 for a value that is not finite.
std::int16_t UIAnimationToShort(double dValue);
