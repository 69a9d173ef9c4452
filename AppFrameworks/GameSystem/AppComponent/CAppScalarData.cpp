/*
 * Implements the value-holding data items, each a typed CAppDataItem whose setters store the value
 * first and then call Notify, so whoever is notified already sees the new state. Numbers and
 * strings also carry a colour with a flag: the plain setter sets the flag and leaves the stored
 * colour alone, the coloured setter stores a colour and clears it. Ranges are only stored and
 * handed back; no setter here clamps a value to them.
 */
#include "CAppScalarData.h"

// The flag starts at 0, so until the first SetIntValue the item counts as having its own colour,
// which is white.
CAppNumericData::CAppNumericData(nsDataType eType, int32_t iID)
    : CAppDataItem(eType, iID), m_uiValue(0), m_puiRange(nullptr), m_kColor(1.0f, 1.0f, 1.0f, 1.0f), m_ucDefaultColor(0)
{
}

CAppNumericData::~CAppNumericData()
{
    delete[] m_puiRange;
}

// Takes the raw 32-bit word: a float item must be given FloatBits(f), because a plain conversion
// of 1.5f would store the integer 1 and GetFloat would read that as a bit pattern.
void CAppNumericData::SetIntValue(uint32_t uiValue)
{
    m_uiValue = uiValue;
    m_ucDefaultColor = 1;
    Notify(0, 0, nullptr);
}

void CAppNumericData::SetColoredValue(uint32_t uiValue, float fR, float fG, float fB, float fA)
{
    m_uiValue = uiValue;
    m_kColor = NiColorA(fR, fG, fB, fA);
    m_ucDefaultColor = 0;
    Notify(0, 0, nullptr);
}

// The block is allocated once and overwritten by later calls. Changing the range does not notify.
void CAppNumericData::SetRange(uint32_t uiMin, uint32_t uiMax, uint32_t uiStep)
{
    if (!m_puiRange)
        m_puiRange = new uint32_t[3];
    m_puiRange[0] = uiMin;
    m_puiRange[1] = uiMax;
    m_puiRange[2] = uiStep;
}

void CAppNumericData::GetRange(uint32_t& uiMin, uint32_t& uiMax, uint32_t& uiStep) const
{
    if (!m_puiRange)
    {
        // Three zeros can also be a range that was really set; HasRange tells the two apart.
        uiMin = uiMax = uiStep = 0;
        return;
    }
    uiMin = m_puiRange[0];
    uiMax = m_puiRange[1];
    uiStep = m_puiRange[2];
}

CAppDoubleData::CAppDoubleData(int32_t iID)
    : CAppDataItem(eDOUBLE, iID), m_dValue(0.0), m_pdRange(nullptr), m_kColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_ucDefaultColor(0)
{
}

CAppDoubleData::~CAppDoubleData()
{
    delete[] m_pdRange;
}

CAppBoolData::CAppBoolData(int32_t iID) : CAppDataItem(eBOOL, iID), m_ucValue(0) {}

void CAppBoolData::SetBoolValue(bool bValue)
{
    m_ucValue = bValue ? 1 : 0;
    Notify(0, 0, nullptr);
}

CAppColorData::CAppColorData(int32_t iID) : CAppDataItem(eNICOLOR, iID), m_kValue(0.0f, 0.0f, 0.0f) {}

void CAppColorData::SetPoint3Value(float fR, float fG, float fB)
{
    m_kValue = NiColor(fR, fG, fB);
    Notify(0, 0, nullptr);
}

// The stored channels run from 0 to 1 while the target is in 0-255 units, so both are compared as
// truncated integers. A caller repeats the call until it returns false; a full fade from 0 to 255
// takes about 255 calls.
bool CAppColorData::StepToward(float fR, float fG, float fB)
{
    float afValue[3] = {m_kValue.r, m_kValue.g, m_kValue.b};
    const float afTarget[3] = {fR, fG, fB};
    bool bChanged = false;
    for (int i = 0; i < 3; i++)
    {
        // For example 0.5 gives 127.5, cut to 127; against a target of 200 the channel rises by
        // 1/255, against 127 it stays as it is.
        const int32_t iNow = static_cast<int32_t>(afValue[i] * 255.0f);
        const int32_t iTarget = static_cast<int32_t>(afTarget[i]);
        if (iNow == iTarget)
            continue;
        afValue[i] += (iNow < iTarget ? 1.0f : -1.0f) / 255.0f;
        bChanged = true;
    }
    // All three channels go through one setter call, so a step notifies once however many channels
    // moved.
    if (bChanged)
        SetPoint3Value(afValue[0], afValue[1], afValue[2]);
    return bChanged;
}

CAppStringData::CAppStringData(int32_t iID)
    : CAppDataItem(eSTRING, iID), m_kText(256u), m_kColor(1.0f, 1.0f, 1.0f, 1.0f), m_ucDefaultColor(0)
{
}

void CAppStringData::SetText(const char* pcText)
{
    // A null text is stored as an empty string.
    m_kText = pcText ? pcText : "";
    m_ucDefaultColor = 1;
    Notify(0, 0, nullptr);
}

void CAppStringData::SetColoredText(const char* pcText, float fR, float fG, float fB, float fA)
{
    m_kText = pcText ? pcText : "";
    m_kColor = NiColorA(fR, fG, fB, fA);
    m_ucDefaultColor = 0;
    Notify(0, 0, nullptr);
}

CAppEventData::CAppEventData(int32_t iID) : CAppDataItem(eEVENT, iID), m_ucFired(0), m_kName("event") {}

// The flag stays set afterwards, since nothing in this class clears it; firing again still
// notifies.
void CAppEventData::Fire()
{
    m_ucFired = 1;
    Notify(0, 0, nullptr);
}

// Value and range start at zero. The class has no range setter, so an owner that wants limits
// writes the public arrays.
CAppPoint2Data::CAppPoint2Data(int32_t iID)
    : CAppDataItem(eNIPOINT2, iID), m_afValue{}, m_afMin{}, m_afMax{}, m_afStep{}
{
}

void CAppPoint2Data::SetPoint2Value(float fX, float fY)
{
    m_afValue[0] = fX;
    m_afValue[1] = fY;
    Notify(0, 0, nullptr);
}

void CAppPoint2Data::GetPoint2Range(float& fMinX, float& fMinY, float& fMaxX, float& fMaxY, float& fStepX,
                                    float& fStepY) const
{
    fMinX = m_afMin[0];
    fMinY = m_afMin[1];
    fMaxX = m_afMax[0];
    fMaxY = m_afMax[1];
    fStepX = m_afStep[0];
    fStepY = m_afStep[1];
}

CAppPoint3Data::CAppPoint3Data(int32_t iID)
    : CAppDataItem(eNIPOINT3, iID), m_afValue{}, m_afMin{}, m_afMax{}, m_afStep{}
{
}

void CAppPoint3Data::SetPoint3Value(float fX, float fY, float fZ)
{
    m_afValue[0] = fX;
    m_afValue[1] = fY;
    m_afValue[2] = fZ;
    Notify(0, 0, nullptr);
}

void CAppPoint3Data::GetPoint3Range(float& fMinX, float& fMinY, float& fMinZ, float& fMaxX, float& fMaxY, float& fMaxZ,
                                    float& fStepX, float& fStepY, float& fStepZ) const
{
    fMinX = m_afMin[0];
    fMinY = m_afMin[1];
    fMinZ = m_afMin[2];
    fMaxX = m_afMax[0];
    fMaxY = m_afMax[1];
    fMaxZ = m_afMax[2];
    fStepX = m_afStep[0];
    fStepY = m_afStep[1];
    fStepZ = m_afStep[2];
}

CAppPointerListData::CAppPointerListData(int32_t iID) : CAppDataItem(ePOINTER, iID), m_kList(0, 1) {}
