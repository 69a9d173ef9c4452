// CAppShipCannonNodes: a ship model's named nodes: 11 attach nodes ("center", "fdamage", "damage", "rdamage",
// "camera", "buff", "head" or else "top", "front", "crear", "rrear", "lrear"), up to 3 front, 10 right and 10 left
// cannons ("fcannon00" or "fcannon00_fire", ...) and the first muzzles "rcannon00" and "lcannon00". Built once
// from the ship's scene node when its model is installed; every node is held by reference. Main thread.
#pragma once

#include <cstdint>

#include "NiNode.h"
#include "NiRefPtr.h"

class CAppShipCannonNodes
{
public:
    enum Attach : int32_t
    {
        CENTER = 0,
        FDAMAGE = 1,
        DAMAGE = 2,
        RDAMAGE = 3,
        CAMERA = 4,
        BUFF = 5,
        HEAD = 6,
        FRONT = 7,
        CREAR = 8,
        RREAR = 9,
        LREAR = 10,
        ATTACH_COUNT = 11
    };
    static constexpr int32_t FRONT_CANNONS = 3;
    static constexpr int32_t SIDE_CANNONS = 10;

    // Looks the nodes up once; later calls do nothing.
    void Build(NiNode* pkRoot);
    bool IsBuilt() const { return m_bBuilt; }
    void Clear();

    NiNode* GetAttach(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < ATTACH_COUNT ? m_aspAttach[iIndex].Get() : nullptr;
    }
    // Front cannon i, looked up on demand when not known yet (the root is remembered by Build).
    NiNode* GetFrontCannon(int32_t iIndex);
    NiNode* GetRightCannon(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < m_iRightCount ? m_aspRight[iIndex].Get() : nullptr;
    }
    NiNode* GetLeftCannon(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < m_iLeftCount ? m_aspLeft[iIndex].Get() : nullptr;
    }
    int32_t GetFrontCount() const { return m_iFrontCount; }
    int32_t GetRightCount() const { return m_iRightCount; }
    int32_t GetLeftCount() const { return m_iLeftCount; }
    NiNode* GetRightMuzzle() const { return m_spRightMuzzle; }
    NiNode* GetLeftMuzzle() const { return m_spLeftMuzzle; }

    // A named node under the root, as a node; null when missing or not a node.
    static NiNode* Find(NiNode* pkRoot, const char* pcName);
    // "<prefix>NN", else "<prefix>NN_fire".
    static NiNode* FindCannon(NiNode* pkRoot, const char* pcPrefix, int32_t iIndex);

private:
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_aspAttach[ATTACH_COUNT];
    NiRefPtr<NiNode> m_aspFront[FRONT_CANNONS];
    NiRefPtr<NiNode> m_aspRight[SIDE_CANNONS];
    NiRefPtr<NiNode> m_aspLeft[SIDE_CANNONS];
    NiRefPtr<NiNode> m_spRightMuzzle;
    NiRefPtr<NiNode> m_spLeftMuzzle;
    int32_t m_iFrontCount = 0;
    int32_t m_iRightCount = 0;
    int32_t m_iLeftCount = 0;
    bool m_bBuilt = false;
};
