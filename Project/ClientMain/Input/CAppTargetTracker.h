// CAppTargetTracker: the game object under the mouse cursor. It makes that object stand out (its head display
// shows its name and frame, its model is brightened) and picks the cursor that fits it: 1 hostile, 2 friendly
// non-player character, 3 item on the ground, 7 a skill is selected, 9 a bonus-skill quiz runs, 0 normal.
//
// Function-static singleton. Only the object id is held, never a pointer, so a destroyed object is simply not
// found again (the registry also tells ForgetObject). Main thread only; nothing is reported.
#pragma once

#include <cstdint>

class CAppObjectBase;

class CAppTargetTracker
{
public:
    enum Cursor : uint32_t
    {
        eCURSOR_NORMAL = 0,
        eCURSOR_HOSTILE = 1,
        eCURSOR_FRIENDLY_NPC = 2,
        eCURSOR_GROUND_ITEM = 3,
        eCURSOR_SKILL = 7,
        eCURSOR_QUIZ = 9
    };

    static CAppTargetTracker* GetInstance();

    // Nothing without an avatar. Null leaves the hovered object (or, on land, shows the skill or quiz cursor);
    // the object already hovered changes nothing.
    void SetHovered(CAppObjectBase* pkObject);
    // Restores the hovered object's colours and name display (the selected target keeps its name) and shows
    // cursor 0.
    void Clear();
    // An object being destroyed: forgets it without touching anything else.
    void ForgetObject(int32_t iObjectID);
    bool IsHovered(const CAppObjectBase* pkObject) const;
    int32_t GetHoveredId() const { return m_iHoveredId; }
    // Debug read-back: the cursor last asked for (the cursor set may not have loaded it).
    uint32_t GetLastCursor() const { return m_uiLastCursor; }

private:
    CAppTargetTracker() = default;

    void SetCursor(uint32_t uiCursor);
    static bool IsSeaWorld();

    int32_t m_iHoveredId = -1;
    uint32_t m_uiLastCursor = eCURSOR_NORMAL;
};
