/*
 * Implements the value types that an animation track blends and applies to a piece. Each key class
 * holds one kind of value and can copy it, interpolate it between two keys, write it into a piece,
 * and convert it from and to text. Create and KindFromName choose the class, while
 * UIAnimationBlend and UIAnimationToShort hold the arithmetic the classes share. Keys reach each
 * other through base pointers, so the kind number is checked before every downcast, and a key of
 * another kind is ignored.
 */
#include "UIAnimationKey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// A double as a float: clamped to the float range, 0 for a value that is not a number.
float ToFloat(double dValue)
{
    // Tested first because clamp lets a NaN through, and converting a double outside the float
    // range is undefined.
    if (std::isnan(dValue))
        return 0.0f;
    constexpr double dMax = 3.4028234663852886e38;
    return static_cast<float>(std::clamp(dValue, -dMax, dMax));
}

// Reads up to iMax comma-separated finite numbers; false when the count differs or one is no finite number.
bool ReadNumbers(const char* pcText, double* pdOut, int iCount)
{
    // Exactly iCount numbers are needed: for two, "3, 4 " passes, since strtod skips leading
    // blanks and the loop below skips trailing ones, while "3" and "3,4,5" fail. On failure pdOut
    // may be partly filled, so the callers read into locals and leave their key unchanged.
    if (pcText == nullptr)
        return false;
    const char* pcAt = pcText;
    for (int i = 0; i < iCount; i++)
    {
        char* pcEnd = nullptr;
        const double dValue = std::strtod(pcAt, &pcEnd);
        // strtod also accepts "inf" and "nan" and returns an infinity on overflow, so the finite
        // check has to be separate.
        if (pcEnd == pcAt || !std::isfinite(dValue))
            return false;
        pdOut[i] = dValue;
        while (*pcEnd == ' ' || *pcEnd == '\t')
            pcEnd++;
        if (i + 1 < iCount)
        {
            if (*pcEnd != ',')
                return false;
            pcEnd++;
        }
        pcAt = pcEnd;
    }
    return *pcAt == '\0';
}

std::string Format(const char* pcFormat, double dA, double dB = 0.0, double dC = 0.0, double dD = 0.0)
{
    char acText[128];
    // Arguments beyond those the format uses are ignored by snprintf. The longest result is four
    // %g fields of up to 12 characters with three commas, 51 in all, well within the buffer.
    std::snprintf(acText, sizeof(acText), pcFormat, dA, dB, dC, dD);
    return acText;
}

// Stands in for a dynamic_cast and relies on every class passing its own KIND to the base
// constructor. The result is null for a null key or one of another kind.
template <class T> const T* As(const UIAnimationKey* pkKey)
{
    return pkKey != nullptr && pkKey->GetKind() == T::KIND ? static_cast<const T*>(pkKey) : nullptr;
}

class UIFrameKey : public UIAnimationKey
{
public:
    static constexpr std::int32_t KIND = eFRAME;
    UIFrameKey() : UIAnimationKey(KIND) {}
    UIAnimationKey* Clone() const override { return new UIFrameKey; }
    void CopyTo(UIAnimationKey* pkOther) const override
    {
        // The check comes before anything is written, so a key of another kind keeps even its
        // frame.
        if (pkOther == nullptr || pkOther->GetKind() != KIND)
            return;
        pkOther->SetFrame(GetFrame());
        static_cast<UIFrameKey*>(pkOther)->m_sPiece = m_sPiece;
    }
    void Interpolate(const UIAnimationKey* pkStart, const UIAnimationKey* pkEnd, float fT, float fBias) override
    {
        const UIFrameKey* pkA = As<UIFrameKey>(pkStart);
        const UIFrameKey* pkB = As<UIFrameKey>(pkEnd);
        // Piece numbers blend like any other value and are then rounded: halfway from 2 to 5
        // without bias is 3.5, which gives piece 4. If either key does not match, the old number
        // stays.
        if (pkA != nullptr && pkB != nullptr)
            m_sPiece = UIAnimationToShort(UIAnimationBlend(pkA->m_sPiece, pkB->m_sPiece, fT, fBias));
    }
    // Only makes the piece visible; the number itself is not used here but read through
    // GetPieceNumber.
    void Apply(UIAnimationPiece& kPiece) const override { kPiece.m_bShown = true; }
    bool ReadValue(const char* pcText) override
    {
        double dValue = 0.0;
        if (!ReadNumbers(pcText, &dValue, 1))
            return false;
        m_sPiece = UIAnimationToShort(dValue);
        return true;
    }
    std::string WriteValue() const override { return Format("%.0f", m_sPiece); }
    std::int16_t GetPieceNumber() const override { return m_sPiece; }
    std::int16_t m_sPiece = 0;
};

class UIColorKey : public UIAnimationKey
{
public:
    static constexpr std::int32_t KIND = eCOLOR;
    UIColorKey() : UIAnimationKey(KIND) {}
    UIAnimationKey* Clone() const override { return new UIColorKey; }
    void CopyTo(UIAnimationKey* pkOther) const override
    {
        if (pkOther == nullptr || pkOther->GetKind() != KIND)
            return;
        pkOther->SetFrame(GetFrame());
        static_cast<UIColorKey*>(pkOther)->m_kColor = m_kColor;
    }
    void Interpolate(const UIAnimationKey* pkStart, const UIAnimationKey* pkEnd, float fT, float fBias) override
    {
        const UIColorKey* pkA = As<UIColorKey>(pkStart);
        const UIColorKey* pkB = As<UIColorKey>(pkEnd);
        if (pkA == nullptr || pkB == nullptr)
            return;
        m_kColor.r = ToFloat(UIAnimationBlend(pkA->m_kColor.r, pkB->m_kColor.r, fT, fBias));
        m_kColor.g = ToFloat(UIAnimationBlend(pkA->m_kColor.g, pkB->m_kColor.g, fT, fBias));
        m_kColor.b = ToFloat(UIAnimationBlend(pkA->m_kColor.b, pkB->m_kColor.b, fT, fBias));
        m_kColor.a = ToFloat(UIAnimationBlend(pkA->m_kColor.a, pkB->m_kColor.a, fT, fBias));
    }
    // Replaces alpha along with the colour, so when a colour and an alpha track act on the same
    // piece, the one applied later decides the alpha.
    void Apply(UIAnimationPiece& kPiece) const override { kPiece.m_kColor = m_kColor; }
    bool ReadValue(const char* pcText) override
    {
        double adValue[4];
        if (!ReadNumbers(pcText, adValue, 4))
            return false;
        m_kColor = NiColorA(ToFloat(adValue[0]), ToFloat(adValue[1]), ToFloat(adValue[2]), ToFloat(adValue[3]));
        return true;
    }
    std::string WriteValue() const override
    {
        // %g keeps six significant digits, so a value can change slightly when written and read
        // back: 0.12345678 becomes 0.123457. The order matches ReadValue.
        return Format("%g,%g,%g,%g", m_kColor.r, m_kColor.g, m_kColor.b, m_kColor.a);
    }
    NiColorA m_kColor;
};

class UIAlphaKey : public UIAnimationKey
{
public:
    static constexpr std::int32_t KIND = eALPHA;
    UIAlphaKey() : UIAnimationKey(KIND) {}
    UIAnimationKey* Clone() const override { return new UIAlphaKey; }
    void CopyTo(UIAnimationKey* pkOther) const override
    {
        if (pkOther == nullptr || pkOther->GetKind() != KIND)
            return;
        pkOther->SetFrame(GetFrame());
        static_cast<UIAlphaKey*>(pkOther)->m_fAlpha = m_fAlpha;
    }
    void Interpolate(const UIAnimationKey* pkStart, const UIAnimationKey* pkEnd, float fT, float fBias) override
    {
        const UIAlphaKey* pkA = As<UIAlphaKey>(pkStart);
        const UIAlphaKey* pkB = As<UIAlphaKey>(pkEnd);
        if (pkA != nullptr && pkB != nullptr)
            m_fAlpha = ToFloat(UIAnimationBlend(pkA->m_fAlpha, pkB->m_fAlpha, fT, fBias));
    }
    // Touches alpha alone, so red, green and blue stay as the piece or an earlier key left them.
    void Apply(UIAnimationPiece& kPiece) const override { kPiece.m_kColor.a = m_fAlpha; }
    bool ReadValue(const char* pcText) override
    {
        double dValue = 0.0;
        if (!ReadNumbers(pcText, &dValue, 1))
            return false;
        m_fAlpha = ToFloat(dValue);
        return true;
    }
    std::string WriteValue() const override { return Format("%g", m_fAlpha); }
    float m_fAlpha = 0.0f;
};

// Size and position keys: two 16-bit values.
template <std::int32_t K> class UIPairKey : public UIAnimationKey
{
public:
    static constexpr std::int32_t KIND = K;
    UIPairKey() : UIAnimationKey(KIND) {}
    UIAnimationKey* Clone() const override { return new UIPairKey; }
    void CopyTo(UIAnimationKey* pkOther) const override
    {
        if (pkOther == nullptr || pkOther->GetKind() != KIND)
            return;
        pkOther->SetFrame(GetFrame());
        static_cast<UIPairKey*>(pkOther)->m_sA = m_sA;
        static_cast<UIPairKey*>(pkOther)->m_sB = m_sB;
    }
    void Interpolate(const UIAnimationKey* pkStart, const UIAnimationKey* pkEnd, float fT, float fBias) override
    {
        const UIPairKey* pkA = As<UIPairKey>(pkStart);
        const UIPairKey* pkB = As<UIPairKey>(pkEnd);
        if (pkA == nullptr || pkB == nullptr)
            return;
        // Each value is blended and rounded on its own, so a slanted movement advances in whole
        // pixels per axis.
        m_sA = UIAnimationToShort(UIAnimationBlend(pkA->m_sA, pkB->m_sA, fT, fBias));
        m_sB = UIAnimationToShort(UIAnimationBlend(pkA->m_sB, pkB->m_sB, fT, fBias));
    }
    void Apply(UIAnimationPiece& kPiece) const override
    {
        UIRect& kRect = kPiece.m_kRect;
        // The pair means width and height for a size key, left and top for a position key. Set
        // takes left, top, width and height, so each kind passes on the half it does not own:
        // moving a 32 by 16 piece to (50,20) keeps it 32 by 16.
        if (KIND == eSIZE)
            kRect.Set(kRect.m_sLeft, kRect.m_sTop, m_sA, m_sB);
        else
            kRect.Set(m_sA, m_sB, kRect.GetWidth(), kRect.GetHeight());
    }
    bool ReadValue(const char* pcText) override
    {
        double adValue[2];
        if (!ReadNumbers(pcText, adValue, 2))
            return false;
        m_sA = UIAnimationToShort(adValue[0]);
        m_sB = UIAnimationToShort(adValue[1]);
        return true;
    }
    std::string WriteValue() const override { return Format("%.0f,%.0f", m_sA, m_sB); }
    std::int16_t m_sA = 0;
    std::int16_t m_sB = 0;
};
} // namespace

// The bias bends the line but not its ends: dT 0 gives dA and dT 1 gives dB whatever the bias is.
// From 0 to 100 at 0.5, bias 0 gives 50, bias 0.5 gives 50 + 50 * 0.5 * 0.5 = 62.5, and bias -1
// gives 25. A bias above 1 runs past dB before the end, and one below -1 first moves away from it.
double UIAnimationBlend(double dA, double dB, double dT, double dBias)
{
    const double dD = (dB - dA) * dT;
    return dA + dD + dD * (1.0 - dT) * dBias;
}

std::int16_t UIAnimationToShort(double dValue)
{
    if (!std::isfinite(dValue))
        return 0;
    // Halves round upwards, so 2.5 becomes 3 and -2.5 becomes -2. Clamping before the cast turns
    // 40000 into 32767 instead of a wrapped value.
    const double dRounded = std::floor(dValue + 0.5);
    return static_cast<std::int16_t>(std::clamp(dRounded, -32768.0, 32767.0));
}

// The caller owns the new key. An unknown kind gives null, including the -1 that KindFromName
// returns for an unknown name.
UIAnimationKey* UIAnimationKey::Create(std::int32_t iKind)
{
    switch (iKind)
    {
    case eFRAME:
        return new UIFrameKey;
    case eCOLOR:
        return new UIColorKey;
    case eALPHA:
        return new UIAlphaKey;
    case eSIZE:
        return new UIPairKey<eSIZE>;
    case ePOSITION:
        return new UIPairKey<ePOSITION>;
    default:
        return nullptr;
    }
}

std::int32_t UIAnimationKey::KindFromName(const char* pcName)
{
    // The position in this list is returned as the kind, so the order must match the kind
    // constants, and a new name needs a higher loop limit too. Names are compared with case.
    static const char* const s_apcNames[] = {"eFRAME", "eCOLOR", "eALPHA", "eSIZE", "ePOSITION"};
    for (std::int32_t i = 0; i < 5; i++)
    {
        if (pcName != nullptr && std::strcmp(pcName, s_apcNames[i]) == 0)
            return i;
    }
    return -1;
}

UIAnimationKey* UIAnimationKey::Duplicate() const
{
    // Clone yields a blank key of the same class, and CopyTo then fills in frame and value. A
    // Clone that returned another kind would leave the copy blank, because CopyTo ignores it. The
    // caller owns the result.
    UIAnimationKey* pkCopy = Clone();
    CopyTo(pkCopy);
    return pkCopy;
}
