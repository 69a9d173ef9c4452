// CAppObjectBase: a world object of the game: its server object id and second id, its object-table type and table
// record, its scene node, name, server state flags, PvP values, HP and MP, and its head display.
//
// Owned by the object managers (their CAppObjectGroup containers) or by the actor pool; the registry only points
// at it. Main thread, or a loader thread inside its hold of the global lock. Kind tests go through the engine's
// type records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppObjectDefine.h" // OBJ_TBL_TYPE
#include "NiRefPtr.h"
#include "NiTypeRecord.h"
#include "NiVector3.h"

class CAppActorHeadInfo;
class CAppBoundObject;
class NiCamera;
class NiColor;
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

// The HP change a server message or a factory applies. A delayed change of kind 5 or 11 waits in the object's
// pending list until combat results apply it in shares (or it expires); the delta is what it changes HP by.
struct CAppHPChange
{
    int32_t m_iNewHP = 0;
    int32_t m_iKind = 1;
    int32_t m_iValue = -1;
    uint8_t m_ucDelayed = 0;
    uint32_t m_uiSourceID = 0xFFFFFFFFu;
    int32_t m_iDelta = 0;
};

// A delayed HP change waiting for its shares: the remaining delta still to apply and the time it was queued.
struct CAppPendingHPChange
{
    int32_t m_iKind = 0;
    int32_t m_iValue = 0;
    int32_t m_iNewHP = 0;
    int32_t m_iRemainingDelta = 0;
    uint32_t m_uiSourceID = 0;
    float m_fTime = 0.0f;
};

class CAppObjectBase
{
    NiDeclareRootTypeRecord(CAppObjectBase)

public:
    CAppObjectBase(AppObjectID uiObjectID, int32_t iTableType);
    virtual ~CAppObjectBase();

    CAppObjectBase(const CAppObjectBase&) = delete;
    CAppObjectBase& operator=(const CAppObjectBase&) = delete;

    // Returns the object to its just-built visible state for reuse: head display reset, pending HP changes
    // deleted unapplied, removal state cleared.
    virtual void Reset();
    // Releases the visuals before the object is pooled or deleted: the node leaves its parent.
    virtual void ReleaseVisuals();
    // Places the object: makes its scene node when it has none and moves it there. 1 when placed.
    virtual int32_t SetupAt(const NiVector3& kPosition);
    // The per-frame update with the stage state's frame values.
    virtual void Update(float fTime, float fElapsed);
    // Sets or clears the app-culled bit of the node (true hides).
    virtual void SetHidden(bool bHidden);
    virtual void SetObjectID(AppObjectID uiObjectID);
    virtual void SetPosition(const NiVector3& kPosition);
    virtual void SetScale(float fScale);
    // Copies at most MAX_NAME - 1 bytes; a null name is stored as "Not Name". The node takes the same name.
    virtual void SetName(const char* pcName);
    // Material ambient colour back to normal (0.5882 grey).
    virtual void ResetColor();
    // Builds the head display (replacing an earlier one) and gives it the name in the object's colour.
    virtual void CreateHeadInfo();
    // The head update: projects the head position through the camera (CAppActorHeadInfo::Update).
    virtual void UpdateHeadInfo(float fFrameTime, NiCamera* pkCamera, const NiVector3& kViewer, uint32_t uiScreenWidth,
                                uint32_t uiScreenHeight);
    // The world point over the head: the node's world position raised by the head height.
    virtual NiVector3 GetHeadPosition() const;
    // The name colour index of the name colour table for this object's kind.
    virtual int32_t GetNameColorIndex() const;
    // Starts sinking: the removal start time and height are taken now.
    virtual void BeginRemove();
    virtual bool IsRemoved() const { return m_ucRemoved != 0; }
    // Sinks 48 units a second; after 2 seconds posts "CID_REMOVEOBJECT" with "1 <object id>" to the low lane of
    // the object command queue, once. Nothing while the object is not sinking.
    virtual void UpdateRemove(float fTime, float fElapsed);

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
    // Stores the points and recolours the name (RefreshAlignmentColor).
    void SetAlignmentPoints(int32_t iPoints);
    void RefreshAlignmentColor();
    // The name colour table entry for alignment points: 8..12 from +8000 down to 0, 13..17 from -1 to -8000.
    static int32_t GetAlignmentColorIndex(int32_t iPoints);

    // The local player's HP reads the ship status window while the avatar ship exists.
    int32_t GetHP() const;
    int32_t GetMaxHP() const { return m_iMaxHP; }
    int32_t GetMP() const { return m_iMP; }
    int32_t GetMaxMP() const { return m_iMaxMP; }
    // These refresh the head display's bars.
    void SetMaxHP(int32_t iMaxHP);
    void SetMaxMP(int32_t iMaxMP);
    void SetMP(int32_t iMP);
    int32_t GetDurability() const;
    void SetDurability(int32_t iValue, int32_t iShipSlot);
    // A delayed change of kind 5 or 11 is queued; otherwise HP becomes the new HP, or grows by the delta while
    // changes are queued (their shares are still to come).
    void ApplyHPChange(const CAppHPChange& kChange);
    // Applies one share of the first queued change of that source: its remaining delta over the remaining
    // parts (0 while the delta is smaller than the parts); the last part (1) deletes the record.
    void ApplyPendingHPPart(uint32_t uiSourceID, int32_t iRemainingParts);
    // Applies in full, and deletes, every queued change older than PENDING_HP_LIFETIME seconds.
    void ExpirePendingHPChanges(float fTime);
    void FlushPendingHPChanges();
    void DeletePendingHPChanges() { m_kPendingHP.clear(); }
    const std::vector<CAppPendingHPChange>& GetPendingHPChanges() const { return m_kPendingHP; }

    // Material colour of the model: every NiMaterialProperty below the node (a "Dummy01" node is skipped).
    void SetAmbientColor(const NiColor& kColor);
    // Ambient components times 1.5, capped at 1.0.
    void Highlight();

    void SetHeadNotice(int32_t iKind, const char* pcText);
    int32_t GetHeadNoticeKind() const { return m_iHeadNoticeKind; }
    const std::string& GetHeadNoticeText() const { return m_kHeadNotice; }
    float GetRemoveStartTime() const { return m_fRemoveStart; }

    static constexpr size_t MAX_NAME = 512;
    static constexpr float PENDING_HP_LIFETIME = 5.0f;
    static constexpr float SINK_TIME = 2.0f;
    static constexpr float SINK_SPEED = 48.0f;
    static constexpr float NORMAL_AMBIENT = 0.5882f;

    // The pick box, null until the object builds one (actors with their model, ground objects when placed).
    virtual CAppBoundObject* GetBoundObject() const { return m_pkBoundObject; }
    // Takes the box, deleting the one held before.
    void SetBoundObject(CAppBoundObject* pkBound);

    // Null until CreateHeadInfo.
    CAppActorHeadInfo* GetHeadInfo() const { return m_pkHeadInfo; }
    float GetHeadHeight() const { return m_fHeadHeight; }
    void SetHeadHeight(float fHeight) { m_fHeadHeight = fHeight; }

    // Null-safe state tests.
    static bool IsDead(const CAppObjectBase* pkObject);
    static bool IsNotDead(const CAppObjectBase* pkObject);
    // A ship (CAppShipBase).
    static bool IsShip(const CAppObjectBase* pkObject);

    // The server's value word of the object (position family 190), kept as sent.
    uint32_t GetValueWord() const { return m_uiValueWord; }
    void SetValueWord(uint32_t uiValue) { m_uiValueWord = uiValue; }
    // The NPC state the server sends with an NPC's look (its two values, kept as sent).
    void SetNPCState(int32_t iState, uint16_t usState)
    {
        m_iNPCState = iState;
        m_usNPCState = usState;
    }
    int32_t GetNPCState() const { return m_iNPCState; }
    uint16_t GetNPCSubState() const { return m_usNPCState; }

    // Debug read-back: the number of Update calls.
    uint32_t GetUpdateCount() const { return m_uiUpdateCount; }

protected:
    void CountUpdate() { ++m_uiUpdateCount; }

private:
    // Applies part of a queued change, not delayed, with the given delta.
    void ApplyPendingShare(const CAppPendingHPChange& kPending, int32_t iDelta);

    AppObjectID m_uiObjectID;
    AppObjectID m_uiSecondID = 0;
    int32_t m_iTableType;
    uint16_t m_usTableRecord = 0;
    NiRefPtr<NiNode> m_spNode;
    std::string m_kName;
    uint32_t m_uiStateFlags = 0;
    int32_t m_iPvPState = 0;
    int32_t m_iAlignmentPoints = 0;
    int32_t m_iHP = -1;
    int32_t m_iMaxHP = -1;
    int32_t m_iMP = -1;
    int32_t m_iMaxMP = -1;
    int32_t m_iDurability = -1;
    float m_fHeadHeight = 0.0f;
    CAppActorHeadInfo* m_pkHeadInfo = nullptr;
    CAppBoundObject* m_pkBoundObject = nullptr;
    int32_t m_iHeadNoticeKind = 3;
    std::string m_kHeadNotice;
    uint8_t m_ucRemoved = 0;
    float m_fRemoveStart = 0.0f;
    float m_fRemoveHeight = 0.0f;
    std::vector<CAppPendingHPChange> m_kPendingHP;
    uint32_t m_uiUpdateCount = 0;
    uint32_t m_uiValueWord = 0;
    int32_t m_iNPCState = 0;
    uint16_t m_usNPCState = 0;
};
