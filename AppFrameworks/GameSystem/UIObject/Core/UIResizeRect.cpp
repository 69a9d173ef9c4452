/*
 * Adds, compares and intersects float rectangles edge by edge and converts the result to a 16-bit
 * UIRect. Sums stay in floats; fractions are dropped only in ToUIRect, where each edge goes
 * through ToShort.
 */
#include "UIResizeRect.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace
{
std::int16_t ToShort(float fValue)
{
    // NaN is the one value unequal to itself, and clamp would let it through to the cast.
    if (!(fValue == fValue))
        return 0;
    // The clamp comes before the cast, which is undefined for a float out of range: -3.7 gives -3
    // and 40000 gives 32767.
    return static_cast<std::int16_t>(std::clamp(std::trunc(fValue), -32768.0f, 32767.0f));
}
} // namespace

UIResizeRect& UIResizeRect::operator+=(const UIResizeRect& kOther)
{
    m_fLeft += kOther.m_fLeft;
    m_fTop += kOther.m_fTop;
    m_fRight += kOther.m_fRight;
    m_fBottom += kOther.m_fBottom;
    return *this;
}

UIResizeRect UIResizeRect::operator+(const UIResizeRect& kOther) const
{
    UIResizeRect kSum = *this;
    kSum += kOther;
    return kSum;
}

bool UIResizeRect::operator==(const UIResizeRect& kOther) const
{
    return m_fLeft == kOther.m_fLeft && m_fTop == kOther.m_fTop && m_fRight == kOther.m_fRight &&
           m_fBottom == kOther.m_fBottom;
}

UIRect UIResizeRect::ToUIRect() const
{
    return UIRect(ToShort(m_fLeft), ToShort(m_fTop), ToShort(m_fRight), ToShort(m_fBottom));
}

UIResizeRect UIResizeRect::Intersect(const UIResizeRect& kOther) const
{
    assert(IsNormalized() && kOther.IsNormalized() && "IsNormalized() && ((UIResizeRect&) rrc).IsNormalized()");
    const UIResizeRect kOverlap(std::max(m_fLeft, kOther.m_fLeft), std::max(m_fTop, kOther.m_fTop),
                                std::min(m_fRight, kOther.m_fRight), std::min(m_fBottom, kOther.m_fBottom));
    // Touching rectangles count as overlapping: 0..10 and 10..20 give 10..10.
    return kOverlap.IsNormalized() ? kOverlap : UIResizeRect();
}
