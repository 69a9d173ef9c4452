#include "AppMathUtil.h"

#include <cmath>
#include <cstring>

#include "NiBoxVolume.h"
#include "NiColor.h"
#include "NiGeometry.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiStringExtraData.h"
#include "NiTimeController.h"
#include "NiVector3.h"
#include "NiVolumeGeometry.h"

namespace
{
constexpr float s_fPi = 3.14159265f;
constexpr float s_fTwoPi = 6.2831855f;

// The name of the extra datum that carries an object's user properties as exported with the scene.
constexpr const char* s_pcUserPropertyName = "UserPropBuffer";
constexpr const char* s_pcTestBoxName = "TestBox";
} // namespace

float WrapAngle(float fRadians)
{
    float fAngle = std::fmod(fRadians, s_fTwoPi);
    if (fAngle > s_fPi)
        fAngle -= s_fTwoPi;
    if (fAngle < -s_fPi)
        fAngle += s_fTwoPi;
    return fAngle;
}

float WrapAngleOnce(float fRadians)
{
    if (fRadians >= 2.0f * s_fPi)
        return fRadians - 2.0f * s_fPi;
    if (fRadians < 0.0f)
        return fRadians + 2.0f * s_fPi;
    return fRadians;
}

void MakeYawPitchRotation(NiMatrix3x3& kOut, float fYaw, float fPitch)
{
    NiMatrix3x3 kX, kY, kZ;
    kX.MakeXRotation(-s_fPi * 0.5f);
    kY.MakeYRotation(fYaw);
    kZ.MakeZRotation(fPitch);
    kOut = kX * kY * kZ;
}

float ClampValue(float fValue, float fUpper, float fLower)
{
    if (fValue < fLower)
        fValue = fLower;
    if (fValue > fUpper)
        fValue = fUpper;
    return fValue;
}

void GetPitchYawFromRotation(const NiMatrix3x3& kRotation, float& fPitch, float& fYaw)
{
    const float fZ = kRotation.GetEntry(2, 1);
    if (fZ <= -1.0f)
        fPitch = -s_fPi * 0.5f;
    else if (fZ >= 1.0f)
        fPitch = s_fPi * 0.5f;
    else
        fPitch = std::asin(fZ);

    NiVector3 kHorizontal(kRotation.GetEntry(0, 1), kRotation.GetEntry(1, 1), 0.0f);
    kHorizontal.Unitize();
    fYaw = std::atan2(kHorizontal.y, -kHorizontal.x);
}

float GetAngleBetween(const NiVector3& kA, const NiVector3& kB)
{
    const float fDot = NiVector3::Dot(kA, kB);
    if (!(fDot > -1.0f))
        return s_fPi;
    if (fDot >= 1.0f)
        return 0.0f;
    return std::acos(fDot);
}

bool HasTransformController(const NiAVObject* pkObject)
{
    for (const NiAVObject* pkWalk = pkObject; pkWalk; pkWalk = pkWalk->GetParent())
    {
        for (const NiTimeController* pkControl = pkWalk->GetControllers(); pkControl; pkControl = pkControl->GetNext())
        {
            if (pkControl->ChangesTransforms())
                return true;
        }
    }
    return false;
}

bool HasUserProperty(const NiAVObject* pkObject, const char* pcText)
{
    if (!pkObject || !pcText || pcText[0] == '\0')
        return false;
    const auto* pkData = NiCastTo<NiStringExtraData>(pkObject->FindExtraData(NiInternedString(s_pcUserPropertyName)));
    if (!pkData)
        return false;
    const char* pcValue = pkData->GetValue();
    return pcValue && std::strstr(pcValue, pcText) != nullptr;
}

bool HasUserPropertyOrParent(const NiAVObject* pkObject, const char* pcText)
{
    if (HasUserProperty(pkObject, pcText))
        return true;
    return pkObject && HasUserProperty(pkObject->GetParent(), pcText);
}

void AttachTestBox(NiNode* pkNode, float fHalfSize)
{
    if (!pkNode)
        return;

    const float afHalfSize[3] = {fHalfSize, fHalfSize, fHalfSize};
    const NiBoxVolume kBox(afHalfSize, NiVector3::ZERO, NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z);
    const NiColor kBlue(0.0f, 0.0f, 0.8f);
    // The volume's drawing node (its geometry, wireframe, unlit emissive colour, no collisions) is the marker.
    NiRefPtr<NiNode> spTestNode = NiCreateVolumeGeometry(&kBox, &kBlue, 1.0f, pkNode);
    if (!spTestNode)
        return;
    spTestNode->SetName(s_pcTestBoxName);
    spTestNode->SetAppCulled(false);
    spTestNode->Update(0.0f);
    pkNode->AddChildNode(spTestNode);
    // The marker joins a scene whose render states may already be built: give it its own now, so that its
    // wireframe, vertex colour and material properties reach the renderer without waiting for the owner's next rebuild.
    spTestNode->RebuildPropertyState();
}
