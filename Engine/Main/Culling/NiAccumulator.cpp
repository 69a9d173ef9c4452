/*
 * Keeps the camera pointer from BeginAccumulation until EndAccumulation resets it to null.
 */
#include "NiAccumulator.h"

NiAccumulator::NiAccumulator() : m_pkCamera(nullptr) {}

NiAccumulator::~NiAccumulator() = default;

bool NiAccumulator::EqualsObject(const NiObject* pkObject) const
{
    (void)pkObject;
    return true;
}

void NiAccumulator::BeginAccumulation(NiCamera* pkCamera)
{
    m_pkCamera = pkCamera;
}

void NiAccumulator::EndAccumulation()
{
    m_pkCamera = nullptr;
}

void NiAccumulator::CopyMembers(NiAccumulator* pkClone, NiCloningProcess& kCloning)
{
    // Leaves m_pkCamera out, so this step does not hand the clone a camera.
    NiObject::CopyMembers(pkClone, kCloning);
}
