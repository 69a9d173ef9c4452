// DemoSlot: what the demo server keeps of one connection, from the slot's acceptance to its close. The server makes
// the record when a slot of its login or world set is accepted and erases it whole when the slot closes, so a closed
// connection leaves nothing behind and the next client in that slot starts fresh.
//
// The core fields are those several families read (the account, the town, the sea, the download); a family's own
// state is a struct of the family's file, reached by its type with State<T>() (made on first use) or FindState<T>()
// and kept in the same record. Single-threaded, as the server is.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The sailing of a ship at sea: the speed it asked for and where its last course led.
struct DemoSailing
{
    float m_fSpeed = 0.0f;
    float m_afFrom[3] = {};
    float m_afTarget[3] = {};
    float m_fHeading = 0.0f;
};

class DemoSlot
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Login set: the account the slot logged in with and its login key ("" and 0 before the login).
    // World set: the account the slot entered with and the login key its session carries ("" and 0 before the
    // entry).
    std::string m_kAccount;
    std::uint32_t m_uiLoginKey = 0;

    // In the town (from its objects' arrival): the walker's current waypoint, the demo monster's HP, whether its
    // loot still lies on the ground, and the HP of the crowd by crowd index.
    std::optional<std::size_t> m_oTownStep;
    std::int32_t m_iMonsterHP = 0;
    bool m_bLootOnGround = false;
    std::vector<std::int32_t> m_kCrowdHP;

    // At sea (from the arrival until the ship goes ashore or warps away): when the merchant ship's course goes out
    // next, when the monster ship fires its broadside, the monster ship's HP; and the own ship's sailing.
    std::optional<TimePoint> m_oNextCourse;
    std::optional<TimePoint> m_oBroadside;
    std::optional<std::int32_t> m_oMonsterShipHP;
    DemoSailing m_kSailing;

    // The block requests of the character download made so far (from the download's start to its end).
    std::optional<std::uint32_t> m_oDownloadRequests;

    bool IsEntered() const { return !m_kAccount.empty(); }
    // Forgets the sea: its ships stay behind when the character goes ashore or warps away.
    void LeaveSea()
    {
        m_oNextCourse.reset();
        m_oBroadside.reset();
        m_oMonsterShipHP.reset();
    }

    // The family state of type T of this connection, made (value-initialised) on first use.
    template <class T> T& State()
    {
        std::shared_ptr<void>& spState = m_kStates[Key<T>()];
        if (!spState)
            spState = std::make_shared<T>();
        return *static_cast<T*>(spState.get());
    }
    // The family state of type T, or null when the family has kept nothing for this connection.
    template <class T> T* FindState()
    {
        const auto kAt = m_kStates.find(Key<T>());
        return kAt == m_kStates.end() ? nullptr : static_cast<T*>(kAt->second.get());
    }
    template <class T> void EraseState() { m_kStates.erase(Key<T>()); }
    // How many families keep state for this connection (a debug read-back for the tests).
    std::size_t GetFamilyStateCount() const { return m_kStates.size(); }

private:
    // One address per state type, without run-time type information.
    template <class T> static const void* Key()
    {
        static const char s_cKey = 0;
        return &s_cKey;
    }

    std::map<const void*, std::shared_ptr<void>> m_kStates;
};
