/*
 * Plays a short shake on a model, either by turning listed bones or by moving a node along the
 * world x axis. Setup must come first, as it supplies the node, the definition and the bones;
 * Start then records the time, and Update runs the shake until the summed frame times exceed the
 * duration. A start time of 0 means that no shake is running.
 */
#include "CAppHitShake.h"

#include <cmath>

#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"

namespace
{
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr float POSITION_AMPLITUDE = 20.0f;
constexpr float POSITION_WAVE = 5.0f;
} // namespace

bool CAppHitShake::Setup(NiNode* pkNode, NiNode* pkModelRoot, const char* pcKey)
{
    if (!pkNode)
        return false;
    m_pkNode = pkNode;
    m_pkModelRoot = pkModelRoot;
    // Reset first, so a key that is not found leaves the default shake and not the one from an
    // earlier Setup.
    m_kDefinition = CAppHitShakeDefinition();
    CAppObjectResourceServices::Get().FindHitShake(pcKey, m_kDefinition);
    m_kBones.clear();
    if (m_kDefinition.m_iType == BONES)
    {
        for (const CAppHitShakeDefinition::Bone& kBone : m_kDefinition.m_kBones)
        {
            NiAVObject* pkBone = pkModelRoot ? pkModelRoot->FindObjectNamed(kBone.m_kName.c_str()) : nullptr;
            // A bone that is not found is stored as null, because Update pairs this list with the
            // definition's by index.
            m_kBones.emplace_back(pkBone);
        }
        m_kScratch.assign(m_kBones.size() * 9, 0.0f);
    }
    return true;
}

void CAppHitShake::Start(float fTime)
{
    if (!m_pkNode)
        return;
    m_fElapsed = 0.0f;
    m_iType = m_kDefinition.m_iType;
    if (m_iType == POSITION)
    {
        m_pkNode->Update(fTime, false);
        // Saved after the update so that the world position is current; Update puts the node back
        // here when the shake ends.
        m_kSaved = m_pkNode->GetWorldTranslate();
    }
    m_fStartTime = fTime;
}

void CAppHitShake::Update(float fTime, float fDelta)
{
    if (m_fStartTime == 0.0f || !m_pkNode)
        return;
    m_fElapsed += fDelta;
    if (m_fElapsed > m_kDefinition.m_fDuration)
    {
        m_fElapsed = 0.0f;
        if (m_iType == POSITION)
        {
            m_pkNode->Update(fTime, false);
            m_pkNode->SetWorldTranslate(m_kSaved);
        }
        m_fStartTime = 0.0f;
        return;
    }
    if (m_iType == BONES)
    {
        // The share grows toward 1: 0.1 s into a 0.2 s shake it is 0.5, so an entry of 30 degrees
        // turns the bone by 15.
        const float fShare = m_kDefinition.m_fDuration > 0.0f ? m_fElapsed / m_kDefinition.m_fDuration : 1.0f;
        for (std::size_t i = 0; i < m_kBones.size() && i < m_kDefinition.m_kBones.size(); i++)
        {
            NiAVObject* pkBone = m_kBones[i];
            if (!pkBone)
                continue;
            const float* pfDegrees = m_kDefinition.m_kBones[i].m_afDegrees;
            NiMatrix3x3 kX, kY, kZ;
            kX.MakeXRotation(fShare * pfDegrees[0] * RADIANS_PER_DEGREE);
            kY.MakeYRotation(fShare * pfDegrees[1] * RADIANS_PER_DEGREE);
            kZ.MakeZRotation(fShare * pfDegrees[2] * RADIANS_PER_DEGREE);
            pkBone->SetRotate(pkBone->GetRotate() * kX * kY * kZ);
            pkBone->Update(fTime, false);
        }
        return;
    }
    const float fSince = fTime - m_fStartTime;
    // The amplitude falls from 20 to 0 within one second. For an unrotated node the row sum is 1,
    // so at 0.1 s the offset is 18 * cos(0.5), about 15.8, to either side.
    const float fAmplitude = POSITION_AMPLITUDE - POSITION_AMPLITUDE * fSince;
    if (fAmplitude < 0.0f)
        return;
    const NiMatrix3x3& kRotate = m_pkNode->GetRotate();
    const float fRowSum = kRotate.GetEntry(0, 0) + kRotate.GetEntry(0, 1) + kRotate.GetEntry(0, 2);
    // A small generator of our own decides the side each frame.
    m_uiRandom = m_uiRandom * 1103515245u + 12345u;
    const float fSide = (m_uiRandom >> 16) % 2 == 0 ? 1.0f : -1.0f;
    const float fOffset = fRowSum * fAmplitude * std::cos(POSITION_WAVE * fSince) * fSide;
    NiVector3 kWorld = m_pkNode->GetWorldTranslate();
    kWorld.x += fOffset;
    m_pkNode->SetWorldTranslate(kWorld);
    if (m_pkModelRoot && m_pkModelRoot != m_pkNode)
    {
        NiVector3 kRoot = m_pkModelRoot->GetWorldTranslate();
        kRoot.x += fOffset;
        m_pkModelRoot->SetWorldTranslate(kRoot);
    }
}
