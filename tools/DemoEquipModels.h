// The demo installation's worn equipment, written by actorgen: where the demo figure carries what it wears (the
// part nodes the equipment code looks for, hung under the figure's bones so they follow its clips), and small
// coloured models for the wearable kinds that show on the figure: a tunic for every upper-body record (under its
// "coat" node, in the spine's frame), a sword for every knife record and a round shield for every shield record
// (whole models, held at the hand). The colours are unlit (emitted), one hue per record, so a picture tells the
// records apart. Needs the path manager built and the data tables loaded.
#pragma once

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "ItemModelFixtures.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiStencilProperty.h"
#include "NiTriShape.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ActorModelFixtures.h"

namespace DemoEquipModels
{
// The figure's hands are the ends of its arms, 6 units out from the arm bones and half a unit below them; the
// spine bone is 18 above the feet, the pelvis 10, the head 24.
inline const std::vector<ActorModelFixtures::ActorAttachPoint>& FigureAttachPoints()
{
    static const std::vector<ActorModelFixtures::ActorAttachPoint> s_kPoints = {
        {"hair", "Head", NiVector3(0.0f, 0.0f, 0.0f)},     {"face", "Head", NiVector3(0.0f, 0.0f, 0.0f)},
        {"upper", "Spine", NiVector3(0.0f, 0.0f, 0.0f)},   {"lower", "Pelvis", NiVector3(0.0f, 0.0f, 0.0f)},
        {"glove", "ArmR", NiVector3(6.0f, 0.0f, -0.5f)},   {"shoes", nullptr, NiVector3(0.0f, 0.0f, 0.0f)},
        {"R_hand", "ArmR", NiVector3(6.0f, 0.0f, -0.5f)},  {"R_hand_pistol", "ArmR", NiVector3(6.0f, 0.0f, -0.5f)},
        {"L_hand", "ArmL", NiVector3(-6.0f, 0.0f, -0.5f)}, {"L_hand_pistol", "ArmL", NiVector3(-6.0f, 0.0f, -0.5f)},
        {"shield", "ArmL", NiVector3(-6.0f, 0.0f, -0.5f)}, {"cariad", "ArmR", NiVector3(6.0f, 0.0f, -0.5f)},
        {"robe", "Spine", NiVector3(0.0f, 0.0f, 0.0f)},
    };
    return s_kPoints;
}

// The colours the models emit: a tunic, sword blade and shield hue per record (record number modulo the count).
inline const std::vector<NiColor>& TunicColors()
{
    static const std::vector<NiColor> s_kColors = {NiColor(0.80f, 0.12f, 0.12f), NiColor(0.12f, 0.55f, 0.20f),
                                                   NiColor(0.15f, 0.25f, 0.85f), NiColor(0.60f, 0.15f, 0.70f)};
    return s_kColors;
}
inline const NiColor BLADE_COLOR(0.45f, 0.85f, 1.0f);
inline const NiColor HILT_COLOR(0.35f, 0.18f, 0.05f);
inline const std::vector<NiColor>& ShieldColors()
{
    static const std::vector<NiColor> s_kColors = {NiColor(0.95f, 0.75f, 0.05f), NiColor(0.05f, 0.70f, 0.70f),
                                                   NiColor(0.90f, 0.45f, 0.05f), NiColor(0.85f, 0.85f, 0.10f)};
    return s_kColors;
}

// A flat shape in the figure's plane, a little in front of it (the figure faces along -y), both faces drawn, in
// one emitted colour.
class FlatShape
{
public:
    explicit FlatShape(float fFront) : m_fY(-fFront) {}
    void Quad(float fX0, float fZ0, float fX1, float fZ1)
    {
        const auto usBase = static_cast<std::uint16_t>(m_kVertices.size());
        m_kVertices.insert(m_kVertices.end(), {NiVector3(fX0, m_fY, fZ0), NiVector3(fX1, m_fY, fZ0),
                                               NiVector3(fX1, m_fY, fZ1), NiVector3(fX0, m_fY, fZ1)});
        for (std::uint16_t us : {0, 1, 2, 0, 2, 3})
            m_kIndices.push_back(static_cast<std::uint16_t>(usBase + us));
    }
    // A disc of iSides triangles about (fX, fZ).
    void Disc(float fX, float fZ, float fRadius, int32_t iSides)
    {
        const auto usCentre = static_cast<std::uint16_t>(m_kVertices.size());
        m_kVertices.emplace_back(fX, m_fY, fZ);
        for (int32_t i = 0; i < iSides; i++)
        {
            const float fAngle = 6.2831853f * float(i) / float(iSides);
            m_kVertices.emplace_back(fX + fRadius * std::cos(fAngle), m_fY, fZ + fRadius * std::sin(fAngle));
            m_kIndices.insert(m_kIndices.end(), {usCentre, static_cast<std::uint16_t>(usCentre + 1 + i),
                                                 static_cast<std::uint16_t>(usCentre + 1 + (i + 1) % iSides)});
        }
    }
    NiTriShape* Build(const char* pcName, const NiColor& kColor) const
    {
        const auto usCount = static_cast<std::uint16_t>(m_kVertices.size());
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usCount));
        auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usCount));
        for (std::uint16_t i = 0; i < usCount; i++)
        {
            pkVertices[i] = m_kVertices[i];
            pkNormals[i] = NiVector3(0.0f, -1.0f, 0.0f);
        }
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * m_kIndices.size()));
        for (std::size_t i = 0; i < m_kIndices.size(); i++)
            pusList[i] = m_kIndices[i];
        auto* pkShape = new NiTriShape(usCount, pkVertices, pkNormals, nullptr, nullptr, 0, 0,
                                       static_cast<std::uint16_t>(m_kIndices.size() / 3), pusList);
        pkShape->SetName(pcName);
        auto* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetEmittance(kColor);
        pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        pkShape->AddRenderProperty(pkMaterial);
        auto* pkSides = new NiStencilProperty;
        pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
        pkShape->AddRenderProperty(pkSides);
        return pkShape;
    }

private:
    float m_fY;
    std::vector<NiVector3> m_kVertices;
    std::vector<std::uint16_t> m_kIndices;
};

// A model root named after the model holding one node (the part the equipment code takes) with the shapes.
inline NiRefPtr<NiNode> MakeEquipModel(const std::string& kModel, const char* pcInner,
                                       const std::vector<NiTriShape*>& kShapes)
{
    NiRefPtr<NiNode> spRoot = new NiNode(0);
    spRoot->SetName(kModel.c_str());
    NiNode* pkInner = new NiNode(0);
    pkInner->SetName(pcInner);
    for (NiTriShape* pkShape : kShapes)
        pkInner->AddChildNode(pkShape);
    spRoot->AddChildNode(pkInner);
    return spRoot;
}

// A tunic over the torso, in the spine's frame (the body strip runs 4 wide from 10 below the spine to 6 above):
// the chest from 7 below to 4 above, shoulders wider than the waist.
inline NiRefPtr<NiNode> MakeTunic(const std::string& kModel, const NiColor& kColor)
{
    FlatShape kTunic(0.4f);
    kTunic.Quad(-2.6f, -7.0f, 2.6f, 1.0f);
    kTunic.Quad(-3.4f, 1.0f, 3.4f, 4.0f);
    return MakeEquipModel(kModel, "coat", {kTunic.Build("tunic", kColor)});
}

// A sword held upright at the hand: a grip below it, a cross guard and a blade 10 long.
inline NiRefPtr<NiNode> MakeSword(const std::string& kModel)
{
    FlatShape kBlade(0.6f), kHilt(0.7f);
    kBlade.Quad(-0.8f, 1.0f, 0.8f, 11.0f);
    kHilt.Quad(-2.0f, 0.3f, 2.0f, 1.0f);
    kHilt.Quad(-0.4f, -2.0f, 0.4f, 0.3f);
    return MakeEquipModel(kModel, "item", {kBlade.Build("blade", BLADE_COLOR), kHilt.Build("hilt", HILT_COLOR)});
}

// A round shield of radius 3.5 before the hand.
inline NiRefPtr<NiNode> MakeShield(const std::string& kModel, const NiColor& kColor)
{
    FlatShape kBoard(0.8f);
    kBoard.Disc(0.0f, 0.0f, 3.5f, 16);
    return MakeEquipModel(kModel, "item", {kBoard.Build("board", kColor)});
}

// Writes the tunics (every player model code's file of each upper-body record), swords (knife records) and shields
// over the node-only models of the item folder; false when a file cannot be written.
inline bool WriteEquipModels()
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!g_pkAppPathManager || !pkTables)
        return false;
    const std::string kFolder = ItemModelFixtures::Native(g_pkAppPathManager->m_szItemPath);
    static const char* const apcCodes[10] = {"hwm", "hpm", "hem", "hnm", "hsm", "hwf", "hpf", "hef", "hnf", "hsf"};
    bool bOk = true;
    for (int32_t iKind : {item_tbl_upper, item_tbl_knife, item_tbl_shield})
    {
        for (int32_t i = 0; i < pkTables->GetItemResCount(iKind); i++)
        {
            const auto* pkRes =
                reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, static_cast<uint16_t>(i)));
            if (!pkRes)
                continue;
            const std::string kModel = ItemModelFixtures::FieldText(pkRes->m_acModel, sizeof(pkRes->m_acModel));
            if (iKind == item_tbl_knife)
                bOk = ItemModelFixtures::WriteModel(kFolder + "item_not/item_not_" + kModel + ".nif",
                                                    MakeSword(kModel)) &&
                      bOk;
            else if (iKind == item_tbl_shield)
                bOk = ItemModelFixtures::WriteModel(kFolder + "item_not/item_not_" + kModel + ".nif",
                                                    MakeShield(kModel, ShieldColors()[i % ShieldColors().size()])) &&
                      bOk;
            else
                for (const char* pcCode : apcCodes)
                    bOk = ItemModelFixtures::WriteModel(kFolder + "item_" + pcCode + "/item_" + pcCode + "_" + kModel +
                                                            ".nif",
                                                        MakeTunic(kModel, TunicColors()[i % TunicColors().size()])) &&
                          bOk;
        }
    }
    return bOk;
}
} // namespace DemoEquipModels
