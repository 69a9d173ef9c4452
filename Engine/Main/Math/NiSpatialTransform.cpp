/*
 * Streams a transform as rotation, translation and scale, stopping at the first failure; loading
 * fills a local copy, so a short read changes nothing.
 */
#include "NiSpatialTransform.h"

#include "NiByteStream.h"

bool NiSpatialTransform::LoadBinary(NiByteStream& kStream)
{
    NiSpatialTransform kRead;
    if (!kRead.m_kRotate.LoadBinary(kStream) || !kRead.m_kTranslate.LoadBinary(kStream) ||
        !kStream.ReadValue(kRead.m_fScale))
        return false;
    *this = kRead;
    return true;
}

bool NiSpatialTransform::SaveBinary(NiByteStream& kStream)
{
    return m_kRotate.SaveBinary(kStream) && m_kTranslate.SaveBinary(kStream) && kStream.WriteValue(m_fScale);
}
