// CAppActionRequestGate: the one door the player's action and move requests go through to the server. This form
// holds the moves of the position family: the walk request (5, 59: from, to and three bytes) and the move-to
// request (5, 61: a position), both hiding the landmark marker first, and the keyboard move built on the walk
// request. The bytes go out through a sender the client installs (the network manager's position family); without
// one every request is refused.
//
// An AppSingletonBase singleton created on first use; main thread only. Refusals are false returns.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class NiVector3;

class CAppActionRequestGate : public AppSingletonBase<CAppActionRequestGate>
{
public:
    static constexpr std::uint8_t MOVE_ACT = 59;
    static constexpr std::uint8_t MOVE_TO = 61;
    static constexpr std::uint16_t MOVE_ACT_LENGTH = 27;
    static constexpr std::uint16_t MOVE_TO_LENGTH = 12;
    // The direction byte of a click-to-move walk (keyboard walks carry their code, 0..14).
    static constexpr std::uint8_t CLICK_DIRECTION = 15;

    // Sends one position-family message (subtype, payload); false when it could not be sent.
    using Sender = bool (*)(std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength);

    static CAppActionRequestGate* GetInstance();
    ~CAppActionRequestGate() override;

    static void SetSender(Sender pfnSender) { ms_pfnSender = pfnSender; }
    static Sender GetSender() { return ms_pfnSender; }

    // (5, 59): from, to, then the bytes c, a, b.
    bool SendMoveAct(const NiVector3& kFrom, const NiVector3& kTo, std::uint8_t ucA, std::uint8_t ucB,
                     std::uint8_t ucC);
    // (5, 61): the position.
    bool SendMoveTo(const NiVector3& kPosition);

    // A click-to-move walk: direction byte 15, the running flag, heading byte 0.
    bool RequestMove(const NiVector3& kFrom, const NiVector3& kTo, bool bRunning);
    // A stop where the avatar stands.
    bool RequestStop(const NiVector3& kAt);
    // A keyboard step: the heading wrapped into [-pi, pi] and sent as a byte of 256 units per turn, the direction
    // code and the running flag; the combat reservation's target is cleared.
    bool RequestKeyboardMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading, std::int32_t iDirection,
                             bool bRunning);

    // Stamped requests older than a second are forgotten (nothing is stamped in this form).
    void Update(float fAccumulateTime);

    // The heading byte of an angle in radians (wrapped into [-pi, pi] first).
    static std::uint8_t HeadingByte(float fHeading);

private:
    CAppActionRequestGate() = default;

    static inline Sender ms_pfnSender = nullptr;
};
