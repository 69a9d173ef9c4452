#include "NiOldWall.h"

#include "NiObjectStream.h"

namespace
{
constexpr NiTypeRecord OLD_WALL_STREAM_RECORD{"NiWall", &NiNode::ms_kTypeRecord};
} // namespace

const NiTypeRecord* NiOldWall::GetStreamTypeRecord() const
{
    return &OLD_WALL_STREAM_RECORD;
}

void NiOldWall::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);
    // Only the files that link walls from rooms carry the plane; later files hold the node part alone, as this
    // class writes it.
    if (kStream.GetFileVersion() > VERSION_LAST_WITH_PLANE)
        return;
    float afPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!kStream.ReadArray(afPlane, 4))
        afPlane[0] = afPlane[1] = afPlane[2] = afPlane[3] = 0.0f;
    m_kModelPlane = NiPlane3(NiVector3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
}
