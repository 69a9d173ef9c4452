// CAppObjectFactoryBase: base of the world-object factories and the record every creation is made from.
// Plain data; main thread.
#pragma once

#include <cstdint>

#include "CAppObjectBase.h"
#include "NiVector3.h"

class CAppObjectFactoryBase
{
public:
    // What a new world object is made from: its server ids, object-table type and record, where it stands and
    // faces (degrees), its sex and three further words.
    struct CreateInfo
    {
        AppObjectID m_uiObjectID = 0;
        AppObjectID m_uiSecondID = 0;
        std::int32_t m_iTableType = 0;
        std::uint32_t m_uiTableRecord = 0;
        NiVector3 m_kPosition{0.0f, 0.0f, 0.0f};
        float m_fHeading = 0.0f;
        std::uint32_t m_uiSex = 0;
        std::uint32_t m_auiWords[3] = {};
    };

    virtual ~CAppObjectFactoryBase() = default;
};
