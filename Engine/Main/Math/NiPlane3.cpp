/*
 * Moves a plane to and from a stream as four packed floats, normal first and constant last, and
 * formats it as text.
 */
#include "NiPlane3.h"

#include "NiByteStream.h"
#include "NiMath.h"

#include <cstring>

bool NiPlane3::LoadBinary(NiByteStream& kStream)
{
    float afValues[4];
    // Reading into a local array first keeps the old plane when the stream runs short.
    if (!kStream.ReadArray(afValues, 4))
        return false;
    m_kNormal = NiVector3(afValues[0], afValues[1], afValues[2]);
    m_fConstant = afValues[3];
    return true;
}

bool NiPlane3::SaveBinary(NiByteStream& kStream) const
{
    const float afValues[4] = {m_kNormal.x, m_kNormal.y, m_kNormal.z, m_fConstant};
    return kStream.WriteArray(afValues, 4);
}

char* NiPlane3::GetViewerString(const char* pcLabel) const
{
    return NiMathFormatLine(std::strlen(pcLabel) + 56, "(%g,%g,%g), %g", m_kNormal.x, m_kNormal.y, m_kNormal.z,
                            m_fConstant);
}
