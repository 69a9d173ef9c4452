// CAppObjectBase: a world object of the game: its server object id and second id, its object-table type and table
// record, its scene node, name, server state flags, PvP values, HP and MP, and its head display.
//
// Owned by the object managers (their CAppObjectGroup containers) or by the actor pool; the registry only points
// at it. Main thread, or a loader thread inside its hold of the global lock. Kind tests go through the engine's
// type records.
#pragma once

#include <cstdint>
#include <string>

#include "AppObjectDefine.h" // OBJ_TBL_TYPE
#include "NiRefPtr.h"
#include "NiTypeRecord.h"
#include "NiVector3.h"

class CAppActorHeadInfo;
class NiCamera;
class NiNode;

using AppObjectID = uint32_t;

// The server's state bits of a world object.
enum : uint32_t
{
    OBJ_STATE_SEATED = 0x01,
    OBJ_STATE_DEAD = 0x02,
    OBJ_STATE_HIDDEN = 0x08,
    OBJ_STATE_PVP_A = 0x10,
    OBJ_STATE_HEAD_MARK = 0x20,
    OBJ_STATE_PVP_B = 0x40
};

// The HP change a server message or a factory applies (new HP, kind, value, delayed flag, value, change).
struct CAppHPChange
{
    int32_t m_iNewHP = 0;
    int32_t m_iKind = 1;
    int32_t m_iValue = -1;
    int32_t m_iDelayed = 1;
    int32_t m_iValue2 = -1;
    int32_t m_iChange = 0;
};

class CAppObjectBase
{
    NiDeclareRootTypeRecord(CAppObjectBase)

public:
    CAppObjectBase(AppObjectID uiObjectID, int32_t iTableType);
    virtual ~CAppObjectBase();

    CAppObjectBase(const CAppObjectBase&) = delete;
    CAppObjectBase& operator=(const CAppObjectBase&) = delete;

    // Releases the visuals before the object is pooled or deleted: the node leaves its parent.
    virtual void ReleaseVisuals();
    // Places the object: makes its scene node when it has none and moves it there. 1 when placed.
    virtual int32_t SetupAt(const NiVector3& kPosition);
    // The per-frame update with the stage state's frame values.
    virtual void Update(float fTime, float fElapsed);
    // Sets or clears the app-culled bit of the node (true hides).
    virtual void SetCulled(bool bCulled);
    virtual void SetObjectID(AppObjectID uiObjectID);
    virtual void SetPosition(const NiVector3& kPosition);
    virtual void SetName(const char* pcName);
    // Builds the head display (replacing an earlier one) and gives it the name in the object's colour.
    virtual void CreateHeadInfo();
    // The head update: projects the head position through the camera (CAppActorHeadInfo::Update).
    virtual void UpdateHead(float fFrameTime, NiCamera* pkCamera, const NiVector3& kViewer, uint32_t uiScreenWidth,
                            uint32_t uiScreenHeight);
    // The world point over the head: the node's world position raised by the head height.
    virtual NiVector3 GetHeadPosition() const;
    // The name colour index of the name colour table for this object's kind.
    virtual int32_t GetNameColorIndex() const;

    AppObjectID GetObjectID() const { return m_uiObjectID; }
    AppObjectID GetSecondID() const { return m_uiSecondID; }
    void SetSecondID(AppObjectID uiID) { m_uiSecondID = uiID; }
    int32_t GetObjectTableType() const { return m_iTableType; }
    void SetObjectTableType(int32_t iType) { m_iTableType = iType; }
    bool IsObjectType(int32_t iType) const { return m_iTableType == iType; }
    uint16_t GetTableRecord() const { return m_usTableRecord; }
    void SetTableRecord(uint16_t usRecord) { m_usTableRecord = usRecord; }

    NiNode* GetNode() const { return m_spNode; }
    void SetNode(NiNode* pkNode);
    const std::string& GetName() const { return m_kName; }

    uint32_t GetStateFlags() const { return m_uiStateFlags; }
    void SetStateFlags(uint32_t uiFlags) { m_uiStateFlags = uiFlags; }
    bool TestFlags(uint32_t uiMask) const { return (m_uiStateFlags & uiMask) != 0; }
    bool IsSeated() const { return TestFlags(OBJ_STATE_SEATED); }

    int32_t GetPvPState() const { return m_iPvPState; }
    void SetPvPState(int32_t iState) { m_iPvPState = iState; }
    int32_t GetAlignmentPoints() const { return m_iAlignmentPoints; }
    void SetAlignmentPoints(int32_t iPoints) { m_iAlignmentPoints = iPoints; }

    int32_t GetHP() const { return m_iHP; }
    int32_t GetMaxHP() const { return m_iMaxHP; }
    int32_t GetMP() const { return m_iMP; }
    int32_t GetMaxMP() const { return m_iMaxMP; }
    // These refresh the head display's bars.
    void SetMaxHP(int32_t iMaxHP);
    void SetMaxMP(int32_t iMaxMP);
    void SetMP(int32_t iMP);
    // Kinds other than 5 and 11 set the HP at once.
    void ApplyHPChange(const CAppHPChange& kChange);

    // Null until CreateHeadInfo.
    CAppActorHeadInfo* GetHeadInfo() const { return m_pkHeadInfo; }
    float GetHeadHeight() const { return m_fHeadHeight; }
    void SetHeadHeight(float fHeight) { m_fHeadHeight = fHeight; }

    // Null-safe state tests.
    static bool IsDead(const CAppObjectBase* pkObject);
    static bool IsNotDead(const CAppObjectBase* pkObject);
    // A ship (CAppShipBase).
    static bool IsShip(const CAppObjectBase* pkObject);

    // Debug read-back: the number of Update calls.
    uint32_t GetUpdateCount() const { return m_uiUpdateCount; }

private:
    AppObjectID m_uiObjectID;
    AppObjectID m_uiSecondID = 0;
    int32_t m_iTableType;
    uint16_t m_usTableRecord = 0;
    NiRefPtr<NiNode> m_spNode;
    std::string m_kName;
    uint32_t m_uiStateFlags = 0;
    int32_t m_iPvPState = 0;
    int32_t m_iAlignmentPoints = 0;
    int32_t m_iHP = 0;
    int32_t m_iMaxHP = 0;
    int32_t m_iMP = 0;
    int32_t m_iMaxMP = 0;
    float m_fHeadHeight = 0.0f;
    CAppActorHeadInfo* m_pkHeadInfo = nullptr;
    uint32_t m_uiUpdateCount = 0;
};
