// CAppObjectFactoryBase: the creation record of a world object (CreateInfo, filled by the object-appear handler)
// and the checks both factories make before building: the object-table type, the character and character-
// resource records and the actor resource data. A failed check shows a "DATA ERROR" message box (the platform's
// box, whose hook never blocks a loader thread) and the factory builds nothing.
//
// Factories run on the "LowBackground" loader thread inside its hold of the global lock, or on the main thread
// under the same lock.
#pragma once

#include <cstdint>

#include "AppObjectDefine.h"
#include "NiVector3.h"

struct CAppCharacterRecord;
struct CAppCharacterResRecord;

// The text of an object-table type: "obj_tbl_player" ... "obj_tbl_gwobject"; "no_object_type" for 8 and for
// every value outside 0-9.
const char* GetObjectTableTypeName(int32_t iType);

class CAppObjectFactoryBase
{
public:
    struct CreateInfo
    {
        uint32_t m_uiObjectID = 0;
        uint32_t m_uiSecondID = 0;
        int32_t m_iTableType = 0;
        uint16_t m_usTableRecord = 0;
        uint32_t m_uiStateFlags = 0;
        int32_t m_iAppear = 0;
        float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
        float m_fHeading = 0.0f; // degrees
        int32_t m_iPvPState = 0;
        int32_t m_iAlignmentPoints = 0;
        int32_t m_iMaxHP = 0;
        int32_t m_iHP = 0;
        int32_t m_iMaxMP = 0;
        int32_t m_iMP = 0;
        int32_t m_iSex = 0;
        int32_t m_iAppearance0 = 0;
        int32_t m_iAppearance11 = 0;
    };

    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    // The records a valid object has; null members when Validate failed.
    struct Records
    {
        const CAppCharacterRecord* m_pkCharacter = nullptr;
        const CAppCharacterResRecord* m_pkResource = nullptr;
    };

    // Checks the type and the rows of (type, record) and the actor resource data of (type, resource record);
    // shows the "DATA ERROR" box and returns false on the first failure.
    static bool Validate(int32_t iType, uint16_t usRecord, uint16_t usResourceRecord, Records& kOut);
    // The record's position; the display name of (type, record) ("" without one).
    static NiVector3 PositionOf(const CreateInfo& kInfo);
    static const char* CharacterName(int32_t iType, uint16_t usRecord);
    // Formats into a 1024-byte buffer and shows it with the caption "DATA ERROR".
    static void ShowDataError(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
};
