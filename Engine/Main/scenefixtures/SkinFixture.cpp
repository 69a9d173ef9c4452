/*
 * Builds the two-bone skin from the bottom up: nodes with world transforms set directly, then the
 * skin data with bounds and weights, and last the instance that ties both together.
 */
#include "SkinFixture.h"

#include "NiBoundSphere.h"
#include "NiMatrix3x3.h"
#include "NiSpatialTransform.h"
#include "NiVector3.h"

TwoBoneSkin::TwoBoneSkin()
{
    m_spRoot = new NiNode;
    m_spRoot->SetName("root");
    m_spRoot->SetWorldTransform(NiSpatialTransform(NiMatrix3x3::IDENTITY, NiVector3(0, 0, 2), 1.0f));
    m_spBone0 = new NiNode;
    m_spBone0->SetName("zeta");
    m_spBone0->SetWorldTransform(NiSpatialTransform(NiMatrix3x3::IDENTITY, NiVector3(10, 0, 0), 1.0f));
    m_spBone1 = new NiNode;
    m_spBone1->SetName("alpha");
    m_spBone1->SetWorldTransform(NiSpatialTransform(NiMatrix3x3(0, -1, 0, 1, 0, 0, 0, 0, 1), NiVector3(0, 5, 0), 2.0f));

    m_spData = new NiSkinData;
    m_spData->SetRootParentToSkin(NiSpatialTransform(NiMatrix3x3::IDENTITY, NiVector3(0, 0, 1), 1.0f));
    // The count has to be set before GetBoneData is indexed and before the weights are stored per
    // bone.
    m_spData->SetBoneCount(2);
    m_spData->GetBoneData()[0].m_kBound = NiBoundSphere(NiVector3(1, 0, 0), 1.0f);
    m_spData->GetBoneData()[1].m_kSkinToBone.m_kTranslate = NiVector3(1, 0, 0);
    m_spData->GetBoneData()[1].m_kBound = NiBoundSphere(NiVector3(0, 0, 0), 2.0f);
    const NiSkinData::BoneVertData akBone0[] = {{0, 0.25f}, {5, 1.0f}};
    const NiSkinData::BoneVertData akBone1[] = {{0, 0.75f}, {1, 1.0f}};
    m_spData->SetBoneVertData(0, akBone0, 2);
    m_spData->SetBoneVertData(1, akBone1, 2);

    // The order must match the bone data: entry 0 pairs with bone 0. The names sort the other way
    // round.
    NiAVObject* apkBones[] = {m_spBone0, m_spBone1};
    m_spInstance = new NiSkinInstance(m_spData, m_spRoot, apkBones, 2);
}
