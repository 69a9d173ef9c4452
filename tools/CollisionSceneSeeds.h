// Scene-fuzzer seeds of the collision library: every volume kind on collision data of scene objects, the retired
// kind, nested unions, collision blocks of both layouts (one combined code before 10.0.1.6, two modes after) and
// the inline collision settings of files up to 5.0.0.18.
#pragma once

#include "NiBoxVolume.h"
#include "NiCollisionData.h"
#include "NiCollisionVolume.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTriShape.h"
#include "SceneFileWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace CollisionSceneSeeds
{
// The sphere (1,2,3) r 4 as volume bytes: kind id, body.
inline void WriteSphere(SceneBytes& kBody)
{
    // Kind id 0 selects the sphere. Four floats follow, the centre and then the radius, so the
    // record takes 4 + 16 = 20 bytes. The same bytes serve a collision data block, an inline node
    // volume and the innermost child of nested unions.
    kBody.U32(0);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
        kBody.F32(f);
}

// A collision data block of uiVersion: no owner, the mode field(s), then the volume bytes written by fnVolume.
template <class WriteVolume>
std::vector<std::uint8_t> CollisionBlock(std::uint32_t uiVersion, std::int32_t iCode, WriteVolume&& fnVolume)
{
    // The body, the object part and the finished file must all get the same version, because the
    // field layout depends on it.
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    // The block is the only object in its file, so there is no other object for the owner link to
    // name.
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(static_cast<std::uint32_t>(iCode));
    // Below the split version iCode is the one combined field and nothing follows it. From that
    // version on, iCode is the first of two mode fields and this is the second. Writing the wrong
    // number of fields would shift the flag and the volume by four bytes.
    if (uiVersion >= NiCollisionData::SPLIT_MODES_VERSION)
        kBody.U32(NiCollisionData::USE_ABV);
    // Nonzero flag: a volume follows.
    kBody.U8(1);
    fnVolume(kBody);
    return BuildSceneFile(uiVersion, {{"NiCollisionData", kBody.m_kBytes}}, {}, {0});
}

// A node of a 4.2.1.0 file with inline collision settings: combined code 2, a legacy velocity and a sphere.
inline std::vector<std::uint8_t> InlineLegacyNode()
{
    const std::uint32_t uiVersion = 0x04020100;
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    kBody.Text("old");
    // Null links for the extra data and the controller.
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    // The combined code sits above bit 0 of the flags word, so code 2 is stored as 2 << 1 = 4.
    kBody.U16(2 << 1);
    // Translation, at the origin.
    for (int i = 0; i < 3; i++)
        kBody.F32(0.0f);
    // Indices 0, 4 and 8 are the diagonal of the 3x3 matrix, which makes the rotation the
    // identity.
    for (int i = 0; i < 9; i++)
        kBody.F32(i % 4 == 0 ? 1.0f : 0.0f);
    // Uniform scale, followed by the three floats of the legacy velocity.
    kBody.F32(1.0f);
    for (float f : {1.0f, 0.0f, 0.0f})
        kBody.F32(f);
    // No properties; the nonzero byte after this count announces the inline volume.
    kBody.U32(0);
    kBody.U8(1);
    WriteSphere(kBody);
    // The node's own part closes the body: no children and no effects.
    kBody.U32(0);
    kBody.U32(0);
    return BuildSceneFile(uiVersion, {{"NiNode", kBody.m_kBytes}}, {}, {0});
}

// Adds the seeds; fnSave writes top-level objects with the stream's own writer.
template <class Save> void Add(std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& kSeeds, Save&& fnSave)
{
    // The smart pointer keeps the whole tree alive until fnSave has written it.
    NiRefPtr<NiNode> spRoot = new NiNode;
    const auto Attach = [&](NiAVObject* pkChild, NiCollisionVolume* pkVolume, std::int32_t iMode)
    {
        // The collision data is bound to its child through the constructor. pkVolume may be null,
        // as it is for the triangle shape below.
        auto* pkData = new NiCollisionData(pkChild);
        pkData->SetCollisionMode(iMode);
        pkData->SetModelVolume(pkVolume);
        spRoot->AddChildNode(pkChild);
    };
    const float afExtent[3] = {1.0f, 2.0f, 0.5f};
    Attach(new NiNode, new NiSphereVolume(NiVector3(0, 1, 0), 2.0f), NiCollisionData::USE_ABV);
    Attach(new NiNode,
           new NiBoxVolume(afExtent, NiVector3(1, 0, 0), NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z),
           NiCollisionData::USE_OBB);
    Attach(new NiNode, new NiCapsuleVolume(0.5f, 2.0f, NiVector3::ZERO, NiVector3::UNIT_Z), NiCollisionData::USE_ABV);
    Attach(new NiNode, new NiHalfSpaceVolume(NiVector3(0, -1, 0), NiVector3::UNIT_Y), NiCollisionData::USE_ABV);
    // Two levels of union: the outer one holds the inner union, a box and a capsule, and the inner
    // one a sphere and a half space. The half space, box and capsule here are default-constructed.
    auto* pkUnion = new NiUnionVolume;
    auto* pkInner = new NiUnionVolume;
    pkInner->AddChild(new NiSphereVolume(NiVector3(3, 0, 0), 1.0f));
    pkInner->AddChild(new NiHalfSpaceVolume);
    pkUnion->AddChild(pkInner);
    pkUnion->AddChild(new NiBoxVolume);
    pkUnion->AddChild(new NiCapsuleVolume);
    Attach(new NiNode, pkUnion, NiCollisionData::USE_ABV);
    // The arrays come from the engine's allocator and are handed to the shape as raw pointers;
    // nothing here frees them. Their sizes must agree with the counts passed to the shape: 3
    // vertices, and 1 triangle of 3 indices.
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertex[0] = NiVector3(-1, -1, 0);
    pkVertex[1] = NiVector3(1, -1, 0);
    pkVertex[2] = NiVector3(0, 1, 0);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    // Triangle mode goes with the shape's own geometry, so no volume is given.
    Attach(new NiTriShape(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList), nullptr, NiCollisionData::USE_TRI);
    kSeeds.emplace_back("collision_volumes.nif", fnSave(spRoot.Get()));

    kSeeds.emplace_back("collision_old_combined_code.nif", CollisionBlock(0x0A000105, 2, WriteSphere));
    kSeeds.emplace_back("collision_retired_kind.nif", CollisionBlock(0x14020007, 0,
                                                                     [](SceneBytes& kBody)
                                                                     {
                                                                         // Kind 3 is the retired one; its body here is twelve
                                                                         // floats, 1 to 12.
                                                                         kBody.U32(3);
                                                                         for (int i = 1; i <= 12; i++)
                                                                             kBody.F32(float(i));
                                                                     }));
    kSeeds.emplace_back("collision_nested_unions.nif", CollisionBlock(0x14020007, 0,
                                                                      [](SceneBytes& kBody)
                                                                      {
                                                                          // Each round opens a union (kind 4) with a single
                                                                          // child, which is whatever the next round writes.
                                                                          // After 70 levels the sphere ends the chain, giving
                                                                          // 70 * 8 + 20 = 580 volume bytes. Without it the
                                                                          // innermost union would lack its promised child.
                                                                          for (int i = 0; i < 70; i++)
                                                                          {
                                                                              kBody.U32(4);
                                                                              kBody.U32(1);
                                                                          }
                                                                          WriteSphere(kBody);
                                                                      }));
    kSeeds.emplace_back("collision_inline_legacy.nif", InlineLegacyNode());
}
} // namespace CollisionSceneSeeds
