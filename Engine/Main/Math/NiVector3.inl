// Hot bodies of NiVector3; included by NiVector3.h only.

inline float NiVector3::Unitize()
{
    const float fLength = Length();
    if (fLength > 1e-6f)
    {
        const float fInv = 1.0f / fLength;
        x *= fInv;
        y *= fInv;
        z *= fInv;
        return fLength;
    }
    x = y = z = 0.0f;
    return 0.0f;
}
