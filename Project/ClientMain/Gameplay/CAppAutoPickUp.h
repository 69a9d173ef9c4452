// CAppAutoPickUp: the pick-up key. It finds the nearest thing within 5000 units the player may loot and starts
// looting it: on land the avatar asks for the loot action, at sea the looting system opens its window.
//
// Function-static object without data. Main thread only; nothing to loot does nothing.
#pragma once

class CAppObjectBase;

class CAppAutoPickUp
{
public:
    static constexpr float PICK_UP_RANGE = 5000.0f;

    static CAppAutoPickUp* GetInstance();
    // The object looted, or null.
    CAppObjectBase* PickUpNearest();

private:
    CAppAutoPickUp() = default;
};
