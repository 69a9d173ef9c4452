// The leaf kinds of the data items: numbers (eINT, eUINT, eFLOAT share one layout: a 32-bit word, a range block
// made on the first SetRange, a colour and the default-colour flag), double, bool, colour, string, event, two-
// and three-component points and the pointer list. Value fields are public: owners may write them and call
// Notify themselves. Every setter ends with Notify(0, 0, null). Each item owns only its own fields (a pointer
// list does not own what it points to). Main thread.
#pragma once

#include "CAppDataItem.h"
#include "NiColor.h"
#include "NiColorA.h"
#include "NiRefString.h"

#include <cstdint>
#include <cstring>

class CAppNumericData : public CAppDataItem
{
public:
    ~CAppNumericData() override;

    void SetIntValue(uint32_t uiValue) override;
    void SetColoredValue(uint32_t uiValue, float fR, float fG, float fB, float fA) override;
    void SetRange(uint32_t uiMin, uint32_t uiMax, uint32_t uiStep) override;
    void GetRange(uint32_t& uiMin, uint32_t& uiMax, uint32_t& uiStep) const override;
    bool HasRange() const { return m_puiRange != nullptr; }

    int32_t GetInt() const { return static_cast<int32_t>(m_uiValue); }
    uint32_t GetUInt() const { return m_uiValue; }
    float GetFloat() const
    {
        float f;
        std::memcpy(&f, &m_uiValue, sizeof(f));
        return f;
    }
    static uint32_t FloatBits(float f)
    {
        uint32_t ui;
        std::memcpy(&ui, &f, sizeof(ui));
        return ui;
    }

    uint32_t m_uiValue;
    uint32_t* m_puiRange; // minimum, maximum, step
    NiColorA m_kColor;
    uint8_t m_ucDefaultColor;

protected:
    CAppNumericData(nsDataType eType, int32_t iID);
};

class CAppIntData : public CAppNumericData
{
public:
    explicit CAppIntData(int32_t iID) : CAppNumericData(eINT, iID) {}
};

class CAppUIntData : public CAppNumericData
{
public:
    explicit CAppUIntData(int32_t iID) : CAppNumericData(eUINT, iID) {}
};

class CAppFloatData : public CAppNumericData
{
public:
    explicit CAppFloatData(int32_t iID) : CAppNumericData(eFLOAT, iID) {}
};

class CAppDoubleData : public CAppDataItem
{
public:
    explicit CAppDoubleData(int32_t iID);
    ~CAppDoubleData() override;

    double m_dValue;
    double* m_pdRange; // never set by any operation; freed when present
    NiColorA m_kColor;
    uint8_t m_ucDefaultColor;
};

class CAppBoolData : public CAppDataItem
{
public:
    explicit CAppBoolData(int32_t iID);
    void SetBoolValue(bool bValue) override;
    bool GetValue() const { return m_ucValue != 0; }

    uint8_t m_ucValue;
};

class CAppColorData : public CAppDataItem
{
public:
    explicit CAppColorData(int32_t iID);
    void SetPoint3Value(float fR, float fG, float fB) override;
    // One step of a fade toward a target given in 0-255 units: each channel whose value x 255 and target differ
    // as integers moves by 1/255 toward it. Writes and notifies only when a channel moved; false when none did.
    bool StepToward(float fR, float fG, float fB);

    NiColor m_kValue;
};

class CAppStringData : public CAppDataItem
{
public:
    explicit CAppStringData(int32_t iID);
    void SetText(const char* pcText) override;
    void SetColoredText(const char* pcText, float fR, float fG, float fB, float fA) override;
    const char* GetText() const { return m_kText.GetText(); }

    NiRefString m_kText;
    NiColorA m_kColor;
    uint8_t m_ucDefaultColor;
};

class CAppEventData : public CAppDataItem
{
public:
    explicit CAppEventData(int32_t iID);
    // Sets the fired flag and notifies (event 0).
    void Fire();

    uint8_t m_ucFired;
    NiRefString m_kName;
};

class CAppPoint2Data : public CAppDataItem
{
public:
    explicit CAppPoint2Data(int32_t iID);
    void SetPoint2Value(float fX, float fY) override;
    void GetPoint2Range(float& fMinX, float& fMinY, float& fMaxX, float& fMaxY, float& fStepX,
                        float& fStepY) const override;

    float m_afValue[2];
    float m_afMin[2];
    float m_afMax[2];
    float m_afStep[2];
};

class CAppPoint3Data : public CAppDataItem
{
public:
    explicit CAppPoint3Data(int32_t iID);
    void SetPoint3Value(float fX, float fY, float fZ) override;
    void GetPoint3Range(float& fMinX, float& fMinY, float& fMinZ, float& fMaxX, float& fMaxY, float& fMaxZ,
                        float& fStepX, float& fStepY, float& fStepZ) const override;

    float m_afValue[3];
    float m_afMin[3];
    float m_afMax[3];
    float m_afStep[3];
};

// Pointers the item does not own; no operation of this kind notifies.
class CAppPointerListData : public CAppDataItem
{
public:
    explicit CAppPointerListData(int32_t iID);

    NiTArray<void*> m_kList;
};
