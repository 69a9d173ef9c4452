// The value texts of layout files: every attribute value a property object reads or writes goes through one of
// these conversions, so a layout means the same thing whoever reads it.
//
// Reading never fails: a text that cannot be interpreted gives the parts that could be read and zeros (or the
// documented "no value") for the rest. Numbers are read and written in the "C" convention ('.' as decimal point)
// whatever the process locale. Texts are passed through as bytes (multi-byte text in the system code page).
// Pure functions apart from the command-name lookups, which ask the command registry; main thread.
#pragma once

#include <cstdint>

#include "NiRefString.h"
#include "UIRect.h"

class NiColorA;

// Value type codes of property objects (8 and 11 are not used).
enum UIPropertyType : std::int32_t
{
    eUIPROP_INT = 0,
    eUIPROP_UINT = 1,
    eUIPROP_BOOL = 2,
    eUIPROP_FLOAT = 3,
    eUIPROP_COLOR = 4,
    eUIPROP_NAME = 5,
    eUIPROP_TEXT = 6,
    eUIPROP_RECT = 7,
    eUIPROP_RECTLIST = 9,
    eUIPROP_OFFSET = 10,
    eUIPROP_ENUM = 12,
    eUIPROP_IMAGE = 13,
    eUIPROP_IMAGELIST = 14,
    eUIPROP_DATALINK = 15,
    eUIPROP_COMMANDLINK = 16,
    eUIPROP_RANGE = 17,
    eUIPROP_FONT = 18,
    eUIPROP_KEYFRAMES = 19
};

// The explain types of "explaintype": 0-22 named, 23 the default (no name).
constexpr std::int32_t UI_EXPLAIN_TYPE_COUNT = 23;
constexpr std::int32_t UI_EXPLAIN_DEFAULT = 23;

// Reading. A null text reads like the empty text.
// Leading number like "%d" (blanks, sign, digits; the rest ignored); 0 without a number; clamped to 32 bits.
std::int32_t ParseInt(const char* pcText);
// Like "%u"; 0 without a number.
std::uint32_t ParseUInt(const char* pcText);
// True when the first four characters are "true" in any letter case.
bool ParseBool(const char* pcText);
// The leading number (atof in the "C" convention); 0 without one.
float ParseFloat(const char* pcText);
// "#RGBA(r, g, b, a)": components from 0; reading stops at the first piece that is missing, not a number or
// outside 0 to 1, and the rest stay 0. A first piece other than "#RGBA" gives 0, 0, 0, 0.
void ParseColor(const char* pcText, NiColorA& kColor);
// "left, top, width, height" -> left, top, left + width, top + height; missing pieces are 0.
UIRect ParseRect(const char* pcText);
// Six numbers: the rectangle as ParseRect, then the offset x, y.
void ParseRectOffset(const char* pcText, UIRect& kRect, UIPoint& kOffset);
// "x, y".
UIPoint ParsePoint(const char* pcText);
// "image:<file> ltwh_lt:<six numbers>", or "ltwh" and four numbers (offset 0, 0). False when there is no file
// piece; the outputs are filled either way.
bool ParseImageText(const char* pcText, NiRefString& kFile, UIRect& kRect, UIPoint& kOffset);
// "id:<name> type:<type name>"; the type through ParseDataTypeName (-1 when absent or unknown).
void ParseDataLinkText(const char* pcText, NiRefString& kName, std::int32_t& iType);
// An nsDataType name in any letter case; -1 for any other text.
std::int32_t ParseDataTypeName(const char* pcText);
// "font:<name> size:<n>"; the name may hold blanks but no ','.
void ParseFontText(const char* pcText, NiRefString& kName, std::uint32_t& uiSize);
// "width:<n> height:<n>".
void ParseSizeText(const char* pcText, std::int16_t& sWidth, std::int16_t& sHeight);
// "id:<CID_ name> data:<parameter>": the command id (-1 for an unregistered name) and the parameter (empty
// without "data:").
void ParseCommandLinkText(const char* pcText, std::int32_t& iCommandID, NiRefString& kParam);
// The explain-type names in any letter case; UI_EXPLAIN_DEFAULT for any other text.
std::int32_t ParseExplainType(const char* pcText);

// Writing.
NiRefString IntToText(std::int32_t iValue);
NiRefString UIntToText(std::uint32_t uiValue);
NiRefString BoolToText(bool bValue);
// "%f" with '.' as decimal point.
NiRefString FloatToText(float fValue);
NiRefString ColorToText(const NiColorA& kColor);
// left, top, width, height.
NiRefString RectToText(const UIRect& kRect);
NiRefString RectOffsetToText(const UIRect& kRect, const UIPoint& kOffset);
NiRefString PointToText(const UIPoint& kPoint);
NiRefString ImageToText(const char* pcFile, const UIRect& kRect, const UIPoint& kOffset);
NiRefString DataLinkToText(const char* pcName, std::int32_t iType);
// "eNoData" for a code outside the table.
const char* DataTypeToName(std::int32_t iType);
NiRefString FontToText(const char* pcName, std::uint32_t uiSize);
NiRefString SizeToText(std::int16_t sWidth, std::int16_t sHeight);
NiRefString CommandLinkToText(std::int32_t iCommandID, const char* pcParam);
// The empty text for UI_EXPLAIN_DEFAULT and any other value outside 0-22.
const char* ExplainTypeToName(std::int32_t iType);

// The file name a layout stores for a texture path: what follows the first "Texture\" (or "Texture/"), else the
// bare file name.
NiRefString TexturePathToLayoutName(const char* pcPath);
