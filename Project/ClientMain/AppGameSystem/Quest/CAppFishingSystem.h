// CAppFishingSystem: the fishing singleton's visual side shared by every fishing player and the local player's
// fishing flag, and the catch the server offers. It loads the five fishing models of the item folder
// ("item_not\fishing_float.nif", "fishing_float_pull.nif", "fishing_fish.nif", "fishing_float_idle.nif",
// "fishing_box.nif") and hands out clones, keeps one line per fishing actor and the floats on the water, all under the
// current scene's "FishingRoot" (a child of its effect group), and lets the floats ride the water every frame. The
// actors' fishing animation events create and move the line, float and catch through it. A model that does not load
// stays empty and what needs it is skipped; without a scene or its "FishingRoot" nothing is shown. The offered catch is
// what the loot window needs: whether one is on offer (the window then shows it instead of a corpse's drops) and its
// item code (at most nine characters) and number, which the take and let-go requests send back.
//
// The local player's side: ToggleFishing checks the fishing skill, the rod and its bait, stops the avatar, looks for
// water ahead (FindWaterPoint) and sends the start request, or cancels a running fishing. What it asks of the rest
// of the client (skills, bag, avatar, picking, network, messages) goes through the installed Services; without
// them nothing is learnt, worn or sent. "DID_CREATEFISHINGLINE" (the developer panel's "Fish" / "CreateLine")
// switches the drawing of new lines.
//
// Owns its lines; the floats are shared references. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "AppSingletonBase.h"
#include "NiNode.h"
#include "NiRefPtr.h"

class CAppFishingLine;
class NiAVObject;
class NiVector3;

class CAppFishingSystem : public AppSingletonBase<CAppFishingSystem>
{
public:
    static constexpr std::size_t CATCH_CODE_SIZE = 10;

    enum eModel
    {
        MODEL_FLOAT,
        MODEL_FLOAT_PULL,
        MODEL_FISH,
        MODEL_FLOAT_IDLE,
        MODEL_BOX,
        MODEL_COUNT
    };

    static constexpr int32_t START_VALUE = 1000;
    static constexpr int32_t SKILL_POSITIONS = 64;
    static constexpr uint8_t NO_BAIT = 0xFF;
    static constexpr float CAST_REACH = 1500.0f;
    static constexpr float CAST_RAISE = 1000.0f;
    static constexpr int32_t CAST_TRIES = 12;
    static constexpr float CAST_TURN = 0.5235988f;
    static constexpr const char* CREATE_LINE_ITEM = "DID_CREATEFISHINGLINE";

    // What the fishing system asks of the rest of the client; the client installs its answers, tests their own.
    class Services
    {
    public:
        virtual ~Services() = default;
        // The fishing skill's position in the player's skill list when it is learnt with a level; -1 otherwise.
        virtual int32_t GetFishingSkillPosition() = 0;
        // The bag index of the bait registered with the worn fishing rod; NO_BAIT without rod or bait.
        virtual uint8_t GetBaitSlot() = 0;
        // The movement input is reset and the avatar stops; its position and facing. False without an avatar.
        virtual bool StopAvatar(NiVector3& kPosition, NiVector3& kFacing) = 0;
        // The avatar's fishing state (0 off).
        virtual void SetAvatarFishing(int32_t iState) = 0;
        // The water's height at the point now (the point's own height without water).
        virtual float GetWaterHeight(const NiVector3& kPoint);
        // The ray meets the water surface before the ground hides it; the point where.
        virtual bool PickWaterSurface(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint) = 0;
        // (29, 1) and (29, 6).
        virtual bool SendStart(float fX, float fY, int32_t iSkillPosition, uint8_t ucBait) = 0;
        virtual bool SendCancel() = 0;
        // The string-table text of the key (formatted with the argument when there is one) to the game messages.
        virtual void ShowMessage(const char* pcKey, const char* pcArgument) = 0;
    };
    // Not owned; null restores the stand-in (which says once that nothing is installed and answers neutrally).
    static void SetServices(Services* pkServices);
    static Services& GetServices();

    // The system, created on first use (the models load then).
    static CAppFishingSystem* GetInstance();

    CAppFishingSystem();
    ~CAppFishingSystem() override;

    // A fresh clone of a model; null when it did not load.
    NiRefPtr<NiAVObject> CloneModel(int32_t iModel) const;
    NiRefPtr<NiAVObject> CloneFloatModel() const { return CloneModel(MODEL_FLOAT); }
    NiRefPtr<NiAVObject> CloneFloatPullModel() const { return CloneModel(MODEL_FLOAT_PULL); }
    NiRefPtr<NiAVObject> CloneFishModel() const { return CloneModel(MODEL_FISH); }
    NiRefPtr<NiAVObject> CloneFloatIdleModel() const { return CloneModel(MODEL_FLOAT_IDLE); }
    NiRefPtr<NiAVObject> CloneBoxModel() const { return CloneModel(MODEL_BOX); }

    // The actor's line from the start to the end (an existing one is returned as it is); null without
    // "FishingRoot".
    CAppFishingLine* CreateLine(uint32_t uiObjectID, const NiVector3& kStart, const NiVector3& kEnd);
    CAppFishingLine* FindLine(uint32_t uiObjectID) const;
    void DeleteLine(uint32_t uiObjectID);
    // The node becomes the actor's float at the point (its previous float goes); null without "FishingRoot".
    NiNode* AttachFloat(uint32_t uiObjectID, NiNode* pkNode, float fX, float fY, float fZ);
    NiNode* FindFloat(uint32_t uiObjectID) const;
    void RemoveFloat(uint32_t uiObjectID);
    // Every float takes the water height at its point at the time.
    void UpdateFloats(float fTime);
    // Fishing flag off, no catch on offer, every line and float gone (the stage ends or the scene is released).
    void Clear();

    // The fishing action: cancels while fishing, otherwise checks skill, rod and bait, stops the avatar and sends
    // the start request toward the water ahead. A refusal shows its message and sends nothing.
    void ToggleFishing();
    // The avatar's fishing ends, the flag clears and the cancel request goes.
    void CancelFishing();
    // The cast point: the water 1500 ahead of the position in the direction, searched from 1000 above the
    // position, turning the ray by 30 degrees up to 12 times. False when no ray meets water.
    static bool FindWaterPoint(const NiVector3& kPosition, const NiVector3& kDirection, NiVector3& kPoint);
    // "DID_CREATEFISHINGLINE" (on without the data item).
    bool IsLineCreationOn() const;

    void SetFishing(bool bFishing) { m_bFishing = bFishing; }
    bool IsFishing() const { return m_bFishing; }
    // The offered catch: the code is cut to nine characters, the field it travels in holding a terminator.
    void KeepCatch(const char* pcCode, std::uint16_t usNumber);
    const std::string& GetCatchCode() const { return m_kCatchCode; }
    std::uint16_t GetCatchNumber() const { return m_usCatchNumber; }
    void SetLootingCatch(bool bLooting) { m_bLootingCatch = bLooting; }
    bool IsLootingCatch() const { return m_bLootingCatch; }

    // The current scene's "FishingRoot"; null without one.
    static NiNode* GetFishingRoot();

private:
    void LoadModels();
    void RegisterCreateLineItem();

    bool m_bFishing = false;
    bool m_bLootingCatch = false;
    std::string m_kCatchCode;
    std::uint16_t m_usCatchNumber = 0;
    NiRefPtr<NiAVObject> m_aspModels[MODEL_COUNT];
    std::unordered_map<uint32_t, std::unique_ptr<CAppFishingLine>> m_kLines;
    std::unordered_map<uint32_t, NiRefPtr<NiNode>> m_kFloats;
};
