/*
 * Reads shader text by recursive descent and builds NSBShader objects, with one token of lookahead
 * in m_kToken. Parse resets the state and loops over shaders; block methods consume their own
 * tokens, fill the objects m_kContext points at, and return false once reading has to end. Outer
 * blocks set their context pointer before inner ones run and clear it afterwards, because inner
 * blocks pick their owner by which pointers are set. CountedError raises the number Parse returns,
 * while direct reports to NiShaderRegistry leave it alone. m_bStopped ends the whole file.
 */
#include "NSFParser.h"

#include "NSBConstantMap.h"
#include "NSBImplementation.h"
#include "NSBPass.h"
#include "NSBRenderStates.h"
#include "NSBRequirements.h"
#include "NSBStateGroup.h"
#include "NSBTextureStage.h"
#include "NSBUserDefinedDataBlock.h"
#include "NSBUserDefinedDataSet.h"
#include "NiPredefinedShaderConstants.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderConstantTableEntry.h"
#include "NiShaderRegistry.h"

#include <cstdio>
#include <cstring>
#include <win32crt.h>

namespace
{
// Stands in for the path in counted errors when Parse was given a null or empty one.
const char* const UNKNOWN_FILE = "*** Unknown File ***";

// A float bound as an unsigned integer with the fraction dropped; values outside the range (negative, too large,
// not a number) are held to its ends so that a hostile file cannot make the conversion undefined.
std::uint32_t FloatToUnsigned(float fValue)
{
    // Written as a negated comparison so that a NaN, which fails every ordered comparison, lands
    // here too and gives 0.
    if (!(fValue > 0.0f))
        return 0;
    // 4294967296 is 2 to the 32nd, the first value that does not fit. Below it the cast just drops
    // the fraction: 3.9 gives 3.
    if (fValue >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return std::uint32_t(fValue);
}

// Mapping ids 1..24 of the engine's object mappings and the object types each is valid for.
bool IsObjectMappingValidForType(std::uint32_t uiMapping, std::uint32_t uiObjectType)
{
    // Id 0 is what ObjectMappingFromName returns for an unknown name, so this range test also
    // rejects names that were not found.
    if (uiMapping < 1 || uiMapping > 24)
        return false;
    // Four ids suit types 1 to 8. Of the rest, 16 and up need types 5 to 8 and the lower ones
    // types 1 to 4: mapping 17 on type 3 is refused, mapping 8 on type 3 is accepted.
    if (uiMapping == 8 || uiMapping == 9 || uiMapping == 12 || uiMapping == 13)
        return uiObjectType >= 1 && uiObjectType <= 8;
    if (uiMapping >= 16)
        return uiObjectType >= 5 && uiObjectType <= 8;
    return uiObjectType >= 1 && uiObjectType <= 4;
}

std::uint32_t ObjectMappingFromName(const char* pcName)
{
    // The search starts at entry 1 and ignores case. It returns the id stored in the entry, not
    // the loop position, so the two need not agree.
    for (std::uint32_t ui = 1; ui < NiPredefinedShaderConstants::GetObjectCount(); ++ui)
    {
        const NiShaderConstantTableEntry* pkEntry = NiPredefinedShaderConstants::GetObjectEntry(ui);
        const char* pcEntry = pkEntry ? static_cast<const char*>(pkEntry->GetName()) : nullptr;
        if (pcEntry && _stricmp(pcEntry, pcName) == 0)
            return pkEntry->GetID();
    }
    return 0;
}

// Result type of an operator on two operand types (attribute type numbers), 0 for none.
std::uint32_t OperatorResult(std::uint32_t uiOperator, std::uint32_t uiA, std::uint32_t uiB)
{
    // Rows and columns: uint, float, point2, point3, point4, matrix3, matrix4, colour (types 3..10).
    static const std::uint8_t s_aaucMultiply[8][8] = {
        {3, 4, 5, 6, 7, 8, 9, 10}, {4, 4, 5, 6, 7, 8, 9, 10}, {5, 5, 5, 0, 0, 0, 0, 0},   {6, 6, 0, 6, 0, 6, 0, 0},
        {7, 7, 0, 0, 7, 0, 7, 0},  {8, 8, 0, 6, 0, 8, 0, 0},  {9, 9, 0, 0, 7, 0, 9, 10}, {10, 10, 0, 0, 10, 0, 10, 10}};
    // Division by a point needs the same point type on the left, and no matrix can be divided. Two
    // uints give a float (4), and point3 by float gives 6 while float by point3 gives 0.
    static const std::uint8_t s_aaucDivide[8][8] = {
        {4, 4, 0, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0, 0, 0}, {5, 5, 5, 0, 0, 0, 0, 0},   {6, 6, 0, 6, 0, 0, 0, 0},
        {7, 7, 0, 0, 7, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {10, 10, 0, 0, 0, 0, 0, 10}};
    // This test keeps the subtraction of 3 below inside the 8 by 8 tables; types such as 12 and 13
    // end here.
    if (uiA < 3 || uiA > 10 || uiB < 3 || uiB > 10)
        return 0;
    if (uiOperator == 0x10000000u)
        return s_aaucMultiply[uiA - 3][uiB - 3];
    if (uiOperator == 0x20000000u)
        return s_aaucDivide[uiA - 3][uiB - 3];
    // Add and subtract.
    if (uiA <= 4 && uiB <= 4)
        return uiA == 3 && uiB == 3 ? 3 : 4;
    // Beyond plain numbers both sides must have the same type: point2 plus point2 gives 5, float
    // plus point2 gives 0. For numbers, uint with uint stays 3 and any mix with a float is 4.
    return uiA == uiB ? uiA : 0;
}

// User-data type codes by float count (0 where the count is not accepted).
std::uint32_t UserDataFloatType(std::size_t stCount)
{
    switch (stCount)
    {
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 6;
    case 4:
        return 7;
    case 9:
        return 8;
    case 16:
        return 9;
    case 8:
        return 12;
    case 12:
        return 13;
    default:
        return 0;
    }
}
} // namespace

// Returns the number of counted errors, 0 for none; problems reported straight to the registry are
// not in it. Shaders are appended to kShaders without clearing it, and one that was begun stays in
// the list even if its body fails, so a caller has to look at the result before using them.
int NSFParser::Parse(const char* pcPath, const char* pcData, std::size_t stSize, std::vector<NSBShaderPtr>& kShaders)
{
    m_kPath = pcPath ? pcPath : "";
    // Counting starts at -1 and the return adds 1, so no error gives 0 and the first error gives
    // 1.
    m_iErrors = -1;
    m_bStopped = false;
    m_kContext = Context();
    m_uiPendingState = m_uiPendingValue = 0;
    m_bPendingValid = m_bUseMapValue = false;
    m_iPlatformDepth = 0;
    m_pkShaders = &kShaders;
    m_kScanner.SetInput(pcData, stSize);
    Advance();
    // file: one or more shaders.
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsKind(NSFScanner::TOKEN_END)))
    {
        if (!IsKeyword("NSFSHADER"))
        {
            SyntaxError({"NSFSHADER"});
            break;
        }
        if (!ParseShader())
            break;
        bFirst = false;
    }
    // A failing block returns without clearing its context pointers; this reset drops them for all
    // failure paths at once.
    m_kContext = Context();
    m_pkShaders = nullptr;
    return m_iErrors + 1;
}

// Every token goes through here, so after any call m_bStopped may have become true. The callers
// therefore test it before they use or expect the next token. The test on m_bStopped below keeps
// an unfinished comment from being counted again if reading is already over.
void NSFParser::Advance()
{
    m_kScanner.Next(m_kToken);
    if (m_kToken.m_eKind == NSFScanner::TOKEN_BAD_COMMENT && !m_bStopped)
    {
        // End of input inside a block comment fails the file; reading goes on with the next file.
        CountedError("end of input in comment");
        m_bStopped = true;
    }
}

bool NSFParser::IsKeyword(const char* pcName) const
{
    return m_kToken.m_eKind == NSFScanner::TOKEN_KEYWORD && m_kToken.m_kName == pcName;
}

// Counts and reports but does not stop: parsing goes on unless the caller also sets m_bStopped, as
// SyntaxError does. The name shown is the text of the current token, which may already be the one
// after the cause. The message goes to stdout and, with the path, to the registry; overlong stdout
// text is cut by snprintf.
void NSFParser::CountedError(const char* pcMessage)
{
    ++m_iErrors;
    char acText[1024];
    std::snprintf(acText, sizeof(acText), "* ERROR: Invalid identifier '%s' at line %d (%s)\n",
                  m_kToken.m_kText.c_str(), m_kScanner.GetLine(), pcMessage);
    std::fputs(acText, stdout);
    NiShaderRegistry::ReportError(1, false, "* ERROR: %s\nInvalid identifier '%s' at line %d (%s)\n",
                                  m_kPath.empty() ? UNKNOWN_FILE : m_kPath.c_str(), m_kToken.m_kText.c_str(),
                                  m_kScanner.GetLine(), pcMessage);
}

// Returns false in all cases so that a caller can write return SyntaxError(...). Once reading has
// stopped it stays silent, which gives one report per failure while the calls unwind. Up to four
// expected names are listed: ARTIST and HIDDEN end the message with ", expecting ARTIST or
// HIDDEN"; an empty list names only the unexpected token.
bool NSFParser::SyntaxError(std::initializer_list<const char*> kExpected)
{
    if (m_bStopped)
        return false;
    std::string kMessage = "syntax error, unexpected " + m_kToken.m_kName;
    if (kExpected.size() > 0 && kExpected.size() <= 4)
    {
        const char* pcJoin = ", expecting ";
        for (const char* pcName : kExpected)
        {
            kMessage += pcJoin;
            kMessage += pcName;
            pcJoin = " or ";
        }
    }
    CountedError(kMessage.c_str());
    // The rest of the file is dropped.
    m_bStopped = true;
    return false;
}

// The three Expect methods share one contract: a wrong token is a syntax error and is not
// consumed, a right one is consumed. They return false as well if the token read after it is an
// unfinished comment, so true means that m_kToken holds a usable next token.
bool NSFParser::ExpectKeyword(const char* pcName)
{
    if (m_bStopped)
        return false;
    if (!IsKeyword(pcName))
        return SyntaxError({pcName});
    Advance();
    return !m_bStopped;
}

bool NSFParser::ExpectPunct(char c, const char* pcName)
{
    if (m_bStopped)
        return false;
    if (!IsPunct(c))
        return SyntaxError({pcName});
    Advance();
    return !m_bStopped;
}

bool NSFParser::ExpectKind(NSFScanner::TokenKind eKind, const char* pcName, Token& kOut)
{
    if (m_bStopped)
        return false;
    if (!IsKind(eKind))
        return SyntaxError({pcName});
    // The copy has to be made before Advance, which overwrites m_kToken with the next token.
    kOut = m_kToken;
    Advance();
    return !m_bStopped;
}

// Reads exactly uiCount values with commas between them; pfOut must have room for that many. A
// number scanned as TOKEN_INT is a syntax error here. On failure the values read so far are
// already in pfOut, so callers drop the array then.
bool NSFParser::ReadFloats(std::uint32_t uiCount, float* pfOut)
{
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        if (ui > 0 && !ExpectPunct(',', "COMMA"))
            return false;
        Token kValue;
        if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kValue))
            return false;
        pfOut[ui] = kValue.m_fValue;
    }
    return true;
}

// Reads one or more values and leaves judging the count to the caller. Reading ends at the first
// token that is not a comma, which stays current.
bool NSFParser::ReadFloatList(std::vector<float>& kOut)
{
    kOut.clear();
    Token kValue;
    if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kValue))
        return false;
    kOut.push_back(kValue.m_fValue);
    while (IsPunct(','))
    {
        Advance();
        if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kValue))
            return false;
        // The value buffer holds 63 floats; what follows is read and dropped.
        if (kOut.size() < MAX_FLOATS)
            kOut.push_back(kValue.m_fValue);
    }
    return !m_bStopped;
}

// Reads the form [(low, low) (high, high)], with no comma between the tuples. The lengths are not
// compared here; the caller has to check both before using them.
bool NSFParser::ReadTupleRange(std::vector<float>& kLow, std::vector<float>& kHigh)
{
    return ExpectPunct('[', "L_BRACKET") && ExpectPunct('(', "L_PARENTHESE") && ReadFloatList(kLow) &&
           ExpectPunct(')', "R_PARENTHESE") && ExpectPunct('(', "L_PARENTHESE") && ReadFloatList(kHigh) &&
           ExpectPunct(')', "R_PARENTHESE") && ExpectPunct(']', "R_BRACKET");
}

// A description is optional: without a quoted string this returns false, reports nothing and
// leaves kText alone. It returns true even if reading stopped during the join, and the loops of
// the callers notice that through m_bStopped.
bool NSFParser::ParseDescription(std::string& kText)
{
    if (!IsKind(NSFScanner::TOKEN_QUOTE))
        return false;
    // Consecutive quoted strings join into one text of at most 6143 characters, or the first piece's length.
    kText = m_kToken.m_kText;
    // The limit is the larger of the two lengths, so a first piece that is already longer is kept
    // whole and later pieces add nothing. With a first piece of 10 characters and a second of
    // 6200, the result is cut to 6143.
    const std::size_t stLimit = std::max<std::size_t>(kText.size(), NSFScanner::MAX_QUOTE - 1);
    Advance();
    while (!m_bStopped && IsKind(NSFScanner::TOKEN_QUOTE))
    {
        kText += m_kToken.m_kText;
        if (kText.size() > stLimit)
            kText.resize(stLimit);
        Advance();
    }
    return true;
}

// One to four platform names separated by "|": "DX9" and "XENON" in any case give their bits, others none.
bool NSFParser::ParsePlatformList(std::uint32_t& uiMask)
{
    // Cleared first, so names that match neither platform leave 0. With a mask of 0, ParseProgram
    // stores no file name.
    uiMask = 0;
    // After four names the loop ends without looking for another bar; a fifth "|" stays current
    // and the caller rejects it as an unexpected token.
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            if (!IsPunct('|'))
                break;
            Advance();
        }
        Token kName;
        if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName))
            return false;
        if (_stricmp(kName.m_kText.c_str(), "DX9") == 0)
            uiMask |= NSBRequirements::PLATFORM_DX9;
        else if (_stricmp(kName.m_kText.c_str(), "XENON") == 0)
            uiMask |= NSBRequirements::PLATFORM_XENON;
    }
    return !m_bStopped;
}

// The current token must be NSFSHADER, as Parse has checked; the other block methods likewise skip
// their keyword unseen. An empty body is accepted, since the closing brace is tested before a
// block is asked for. Blocks may come in any order, but names are looked up as they are met, so a
// definition has to stand before its use.
bool NSFParser::ParseShader()
{
    Advance(); // NSFSHADER
    Token kName;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName) || !ExpectPunct('{', "L_ACCOLADE"))
        return false;
    // Shader start: a fresh working state and a new shader in the list.
    m_kContext = Context();
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName(kName.m_kText.c_str());
    // The shader enters the list before its body is read, which is why a shader cut short by an
    // error remains there.
    m_pkShaders->push_back(spShader);
    m_kContext.m_pkShader = spShader;

    std::string kDescription;
    if (ParseDescription(kDescription))
        spShader->SetDescription(kDescription.c_str());
    while (!m_bStopped)
    {
        if (IsPunct('}'))
        {
            Advance();
            // The binary reader counts an implementation without a requirement list with all-zero requirements;
            // the summary is widened the same way so that the written file reads back to the same shader.
            for (std::uint32_t ui = 0; ui < spShader->GetImplementationArraySize(); ++ui)
            {
                NSBImplementation* pkImpl = spShader->GetImplementation(ui);
                if (pkImpl && !pkImpl->HasRequirements())
                    spShader->AddRequirements(NSBRequirements());
            }
            m_kContext.m_pkShader = nullptr;
            return !m_bStopped;
        }
        bool bOk = false;
        if (IsKeyword("ATTRIBUTES"))
            bOk = ParseAttributes(false);
        else if (IsKeyword("GLOBALATTRIBUTES"))
            bOk = ParseAttributes(true);
        else if (IsKeyword("OBJECTS"))
            bOk = ParseObjects();
        else if (IsKeyword("PACKINGDEF"))
            bOk = ParsePackingDef();
        else if (IsKeyword("USERDEFINEDDATA"))
            bOk = ParseUserData();
        else if (IsKeyword("IMPLEMENTATION"))
            bOk = ParseImplementation();
        else
            return SyntaxError({});
        if (!bOk)
            return false;
    }
    return false;
}

// Requires at least one attribute: bFirst sends even an immediate closing brace to ParseAttribute,
// which reports it as a syntax error. The other blocks that use bFirst refuse an empty body in the
// same way.
bool NSFParser::ParseAttributes(bool bGlobal)
{
    Advance();
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    NSBShader* pkShader = m_kContext.m_pkShader;
    // ParseAttribute adds to whichever table is set here, and the flag next to it tells it to drop
    // ranges of global numbers.
    m_kContext.m_pkAttribTable = bGlobal ? pkShader->GetGlobalAttributeTable() : pkShader->GetAttributeTable();
    m_kContext.m_bGlobalTable = bGlobal;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        if (!ParseAttribute())
            return false;
        bFirst = false;
    }
    m_kContext.m_pkAttribTable = nullptr;
    m_kContext.m_bGlobalTable = false;
    return ExpectPunct('}', "R_ACCOLADE");
}

// Reports a refused attribute without raising the error count; parsing continues with the next
// one. pcOperation names the table call that failed.
void NSFParser::AttributeFailed(const char* pcOperation, const std::string& kName)
{
    NiShaderRegistry::ReportError(1, true, "* PARSE ERROR: %s\n    %s at line %d\n    Desc name = %s\n",
                                  m_kPath.c_str(), pcOperation, m_kScanner.GetLine(), kName.c_str());
}

// The form is kind, name, ARTIST or HIDDEN, then a value that depends on the kind: "ATTRIB_UINT
// Count ARTIST 5 [1 9]" stores 5 with the range 1 to 9. All tokens of the attribute are read
// before it is added, so a syntax error leaves nothing half made in the table.
bool NSFParser::ParseAttribute()
{
    static const char* const s_apcKinds[] = {"ATTRIB_BOOL",   "ATTRIB_UINT",   "ATTRIB_FLOAT",   "ATTRIB_POINT2",
                                             "ATTRIB_POINT3", "ATTRIB_POINT4", "ATTRIB_MATRIX3", "ATTRIB_TRANSFORM",
                                             "ATTRIB_COLOR",  "ATTRIB_TEXTURE"};
    // The kind is copied because the token is replaced long before the branches below compare it.
    // It stays empty for any other token, which is then the error case.
    std::string kKind;
    for (const char* pcKind : s_apcKinds)
    {
        if (IsKeyword(pcKind))
            kKind = pcKind;
    }
    if (kKind.empty())
        return SyntaxError({});
    Advance();
    Token kName;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName))
        return false;
    bool bHidden = false;
    if (IsKeyword("HIDDEN"))
        bHidden = true;
    else if (!IsKeyword("ARTIST"))
        return SyntaxError({"ARTIST", "HIDDEN"});
    Advance();
    if (m_bStopped)
        return false;

    NSBAttributeTable* pkTable = m_kContext.m_pkAttribTable;
    const bool bGlobal = m_kContext.m_bGlobalTable;
    const char* pcName = kName.m_kText.c_str();
    bool bAdded = true;
    const char* pcOperation = "";
    if (kKind == "ATTRIB_BOOL")
    {
        Token kValue;
        if (!ExpectKind(NSFScanner::TOKEN_BOOL, "N_BOOL", kValue))
            return false;
        pcOperation = "AddAttribDesc_Bool";
        bAdded = pkTable->AddAttribDesc_Bool(pcName, nullptr, bHidden, kValue.m_bValue);
    }
    else if (kKind == "ATTRIB_UINT")
    {
        Token kValue;
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
            return false;
        std::uint32_t uiLow = 0;
        std::uint32_t uiHigh = 0;
        if (IsPunct('['))
        {
            Advance();
            Token kLow;
            Token kHigh;
            // The first bound decides the kind for both, and no comma stands between them: [1 9]
            // and [1.0 9.0] are read, [1 9.5] is a syntax error. Bounds of 0.5 and 9.9 become 0
            // and 9.
            if (IsKind(NSFScanner::TOKEN_FLOAT))
            {
                if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kLow) ||
                    !ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kHigh))
                    return false;
                // Float bounds drop their fraction.
                uiLow = FloatToUnsigned(kLow.m_fValue);
                uiHigh = FloatToUnsigned(kHigh.m_fValue);
            }
            else
            {
                if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kLow) ||
                    !ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kHigh))
                    return false;
                uiLow = std::uint32_t(kLow.m_iValue);
                uiHigh = std::uint32_t(kHigh.m_iValue);
            }
            if (!ExpectPunct(']', "R_BRACKET"))
                return false;
        }
        // The range was still read and checked for syntax, but a global attribute keeps 0 for both
        // bounds. The float branch does the same.
        if (bGlobal)
            uiLow = uiHigh = 0;
        pcOperation = "AddAttribDesc_UnsignedInt";
        bAdded =
            pkTable->AddAttribDesc_UnsignedInt(pcName, nullptr, bHidden, std::uint32_t(kValue.m_iValue), uiLow, uiHigh);
    }
    else if (kKind == "ATTRIB_FLOAT")
    {
        Token kValue;
        if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kValue))
            return false;
        float fLow = 0.0f;
        float fHigh = 0.0f;
        if (IsPunct('['))
        {
            Advance();
            Token kLow;
            Token kHigh;
            if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kLow) ||
                !ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kHigh) || !ExpectPunct(']', "R_BRACKET"))
                return false;
            fLow = kLow.m_fValue;
            fHigh = kHigh.m_fValue;
        }
        if (bGlobal)
            fLow = fHigh = 0.0f;
        pcOperation = "AddAttribDesc_Float";
        bAdded = pkTable->AddAttribDesc_Float(pcName, nullptr, bHidden, kValue.m_fValue, fLow, fHigh);
    }
    else if (kKind == "ATTRIB_MATRIX3" || kKind == "ATTRIB_TRANSFORM")
    {
        const bool bMatrix3 = kKind == "ATTRIB_MATRIX3";
        // Sized for the larger kind. A matrix3 fills the first 9 elements and a transform all 16.
        float afValues[16] = {};
        if (!ReadFloats(bMatrix3 ? 9 : 16, afValues))
            return false;
        pcOperation = bMatrix3 ? "AddAttribDesc_Matrix3" : "AddAttribDesc_Matrix4";
        bAdded = bMatrix3 ? pkTable->AddAttribDesc_Matrix3(pcName, nullptr, bHidden, afValues)
                          : pkTable->AddAttribDesc_Matrix4(pcName, nullptr, bHidden, afValues);
    }
    else if (kKind == "ATTRIB_TEXTURE")
    {
        Token kSlot;
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kSlot))
            return false;
        // The file name is optional; without one the attribute gets an empty string, not a null
        // pointer.
        std::string kFile;
        if (IsKind(NSFScanner::TOKEN_QUOTE) || IsKind(NSFScanner::TOKEN_PATH))
        {
            kFile = m_kToken.m_kText;
            Advance();
        }
        pcOperation = "AddAttribDesc_Texture";
        bAdded = pkTable->AddAttribDesc_Texture(pcName, nullptr, bHidden, std::uint32_t(kSlot.m_iValue), kFile.c_str());
    }
    else
    {
        // Points and colours: a float list of the kind's length, then an optional tuple range.
        std::vector<float> kValues;
        if (!ReadFloatList(kValues))
            return false;
        std::size_t stWanted = kKind == "ATTRIB_POINT2" ? 2 : kKind == "ATTRIB_POINT3" ? 3 : 4;
        const bool bColor = kKind == "ATTRIB_COLOR";
        // A colour may have three or four values, and the count picks the call further down: three
        // go to AddAttribDesc_Color, four to AddAttribDesc_ColorA.
        if (bColor && kValues.size() == 3)
            stWanted = 3;
        if (kValues.size() != stWanted)
            return SyntaxError({});
        std::vector<float> kLow;
        std::vector<float> kHigh;
        if (IsPunct('['))
        {
            if (!ReadTupleRange(kLow, kHigh))
                return false;
            // Points need a range of their own length. A colour takes tuples of three or four
            // values whatever the count of its value, but both tuples must agree.
            const std::size_t stRange = bColor ? kLow.size() : stWanted;
            if (kLow.size() != stRange || kHigh.size() != stRange || (bColor && stRange != 3 && stRange != 4))
                return SyntaxError({});
            // The table reads as many values as the kind has.
            kLow.resize(4, 0.0f);
            kHigh.resize(4, 0.0f);
        }
        // A null pointer tells the table that no range was written, as distinct from a range of
        // zeros. The vectors are not resized after this, so the pointers stay valid for the call.
        const float* pfLow = kLow.empty() ? nullptr : kLow.data();
        const float* pfHigh = kHigh.empty() ? nullptr : kHigh.data();
        kValues.resize(4, 0.0f);
        if (kKind == "ATTRIB_POINT2")
        {
            pcOperation = "AddAttribDesc_Point2";
            bAdded = pkTable->AddAttribDesc_Point2(pcName, nullptr, bHidden, kValues.data(), pfLow, pfHigh);
        }
        else if (kKind == "ATTRIB_POINT3")
        {
            pcOperation = "AddAttribDesc_Point3";
            bAdded = pkTable->AddAttribDesc_Point3(pcName, nullptr, bHidden, kValues.data(), pfLow, pfHigh);
        }
        else if (kKind == "ATTRIB_POINT4")
        {
            pcOperation = "AddAttribDesc_Point4";
            bAdded = pkTable->AddAttribDesc_Point4(pcName, nullptr, bHidden, kValues.data(), pfLow, pfHigh);
        }
        else if (stWanted == 3)
        {
            pcOperation = "AddAttribDesc_Color";
            bAdded = pkTable->AddAttribDesc_Color(pcName, nullptr, bHidden, kValues.data(), pfLow, pfHigh);
        }
        else
        {
            pcOperation = "AddAttribDesc_ColorA";
            bAdded = pkTable->AddAttribDesc_ColorA(pcName, nullptr, bHidden, kValues.data(), pfLow, pfHigh);
        }
    }
    // A refused attribute does not end the block; the return value depends only on whether reading
    // stopped.
    if (!bAdded)
        AttributeFailed(pcOperation, kName.m_kText);
    return !m_bStopped;
}

// Each line is an EFFECT_ keyword, an index and a name. The scanner's value for the keyword is the
// object type, saved before Advance replaces the token. An object the table refuses is reported,
// uncounted, and the next line is read.
bool NSFParser::ParseObjects()
{
    Advance();
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    m_kContext.m_pkObjectTable = m_kContext.m_pkShader->GetObjectTable();
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        if (!IsKind(NSFScanner::TOKEN_KEYWORD) || m_kToken.m_kName.rfind("EFFECT_", 0) != 0)
            return SyntaxError({});
        const std::uint32_t uiType = m_kToken.m_uiValue;
        Advance();
        Token kIndex;
        Token kName;
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kIndex) ||
            !ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName))
            return false;
        if (!m_kContext.m_pkObjectTable->AddObject(kName.m_kText.c_str(), uiType, std::uint32_t(kIndex.m_iValue)))
        {
            NiShaderRegistry::ReportError(1, true,
                                          "* PARSE ERROR: %s\n    AddObject at line %d\n    Object name = %s\n",
                                          m_kPath.c_str(), m_kScanner.GetLine(), kName.m_kText.c_str());
        }
    }
    m_kContext.m_pkObjectTable = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

// The fixed-function flag is gathered in the context and stored after the last entry, so its place
// in the block does not matter and the last PD_FIXEDFUNCTION wins. If no definition object was
// obtained, the entries are still read and each one is reported.
bool NSFParser::ParsePackingDef()
{
    Advance();
    Token kName;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName) || !ExpectPunct('{', "L_ACCOLADE"))
        return false;
    m_kContext.m_pkPackingDef = m_kContext.m_pkShader->GetPackingDef(kName.m_kText.c_str(), true);
    m_kContext.m_bFixedFunction = false;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        if (!ParsePackingEntry())
            return false;
    }
    if (m_kContext.m_pkPackingDef)
        m_kContext.m_pkPackingDef->SetFixedFunction(m_kContext.m_bFixedFunction);
    m_kContext.m_pkPackingDef = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

bool NSFParser::ParsePackingEntry()
{
    Token kValue;
    if (IsKeyword("PD_STREAM"))
    {
        Advance();
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
            return false;
        // The stream applies to the entries that follow until the next PD_STREAM. It is not reset
        // per definition, so it carries over into the next PACKINGDEF of the same shader.
        m_kContext.m_uiStream = std::uint32_t(kValue.m_iValue);
        return true;
    }
    if (IsKeyword("PD_FIXEDFUNCTION"))
    {
        Advance();
        if (!ExpectKind(NSFScanner::TOKEN_BOOL, "N_BOOL", kValue))
            return false;
        m_kContext.m_bFixedFunction = kValue.m_bValue;
        return true;
    }
    if (!IsKind(NSFScanner::TOKEN_KEYWORD) || m_kToken.m_kName.rfind("PDP_", 0) != 0)
        return SyntaxError({});
    // The keyword's value must be taken before Advance. For PDP_EXTRADATA it is replaced by the
    // number that follows with the top bit set: 5 becomes 0x80000005.
    std::uint32_t uiInput = m_kToken.m_uiValue;
    const bool bExtra = IsKeyword("PDP_EXTRADATA");
    Advance();
    if (bExtra)
    {
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
            return false;
        uiInput = 0x80000000u | std::uint32_t(kValue.m_iValue);
    }
    Token kRegister;
    if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kRegister))
        return false;
    // These defaults go into the entry when the optional parts are left out. The type may be given
    // alone, but a PDTESS_ keyword has to be followed by both a PDU_ keyword and a usage index.
    std::uint32_t uiType = 0x7FFFFFFFu;
    std::uint32_t uiTesselator = 0;
    std::uint32_t uiUsage = NSBPackingDef::USAGE_NONE;
    std::uint32_t uiUsageIndex = 0;
    if (IsKind(NSFScanner::TOKEN_KEYWORD) && m_kToken.m_kName.rfind("PDT_", 0) == 0)
    {
        uiType = m_kToken.m_uiValue;
        Advance();
    }
    if (IsKind(NSFScanner::TOKEN_KEYWORD) && m_kToken.m_kName.rfind("PDTESS_", 0) == 0)
    {
        uiTesselator = m_kToken.m_uiValue;
        Advance();
        if (!IsKind(NSFScanner::TOKEN_KEYWORD) || m_kToken.m_kName.rfind("PDU_", 0) != 0)
            return SyntaxError({});
        uiUsage = m_kToken.m_uiValue;
        Advance();
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
            return false;
        uiUsageIndex = std::uint32_t(kValue.m_iValue);
    }
    if (m_bStopped)
        return false;
    if (!m_kContext.m_pkPackingDef ||
        !m_kContext.m_pkPackingDef->AddPackingEntry(m_kContext.m_uiStream, std::uint32_t(kRegister.m_iValue), uiInput,
                                                    uiType, uiTesselator, uiUsage, uiUsageIndex))
    {
        NiShaderRegistry::ReportError(
            1, true, "* PARSE ERROR: %s\n    PackingDefinition failed AddPackingEntry\n    at line %d\n",
            m_kPath.c_str(), m_kScanner.GetLine());
    }
    return true;
}

// The block is reached from three levels, and the owner follows from the context: this works
// because ParsePass and ParseImplementation set their pointers to null when they end. The data set
// of the owner is made on first use and handed to it at once, so later blocks of the same owner
// find it and add to it.
bool NSFParser::ParseUserData()
{
    Advance();
    Token kName;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName) || !ExpectPunct('{', "L_ACCOLADE"))
        return false;
    // The owner is the current pass, else the current implementation, else the shader.
    NSBPass* pkPass = m_kContext.m_pkPass;
    NSBImplementation* pkImpl = m_kContext.m_pkImplementation;
    NSBShader* pkShader = m_kContext.m_pkShader;
    NSBUserDefinedDataSet* pkSet = pkPass   ? pkPass->GetUserDefinedDataSet()
                                   : pkImpl ? pkImpl->GetUserDefinedDataSet()
                                            : pkShader->GetUserDefinedDataSet();
    if (!pkSet)
    {
        pkSet = new NSBUserDefinedDataSet;
        if (pkPass)
            pkPass->SetUserDefinedDataSet(pkSet);
        else if (pkImpl)
            pkImpl->SetUserDefinedDataSet(pkSet);
        else
            pkShader->SetUserDefinedDataSet(pkSet);
    }
    m_kContext.m_pkUserDataSet = pkSet;
    NSBUserDefinedDataBlock* pkBlock = pkSet->GetBlock(kName.m_kText.c_str(), false);
    if (pkBlock)
    {
        // A repeated name is reported but not counted, and its entries are still read and offered
        // to the existing block.
        NiShaderRegistry::ReportError(
            1, true, "* PARSE ERROR: %s\n    UserDefinedDataBlock at line %d\n    Name = %s\n\t ALREADY EXISTS!\n",
            m_kPath.c_str(), m_kScanner.GetLine(), kName.m_kText.c_str());
    }
    else
    {
        pkBlock = pkSet->GetBlock(kName.m_kText.c_str(), true);
    }
    m_kContext.m_pkUserDataBlock = pkBlock;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        if (!ParseUserDataEntry())
            return false;
    }
    m_kContext.m_pkUserDataSet = nullptr;
    m_kContext.m_pkUserDataBlock = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

// The form is key = value, and the kind of the first value token selects type code, size and
// stride. "Key = 1.0, 2.0, 3.0" gives type 6, 12 bytes and stride 4, stored with flags 0x30000006.
// An entry the block refuses is reported and parsing goes on, while a count of floats without a
// code stops the file.
bool NSFParser::ParseUserDataEntry()
{
    if (!IsKind(NSFScanner::TOKEN_IDENT) && !IsKind(NSFScanner::TOKEN_QUOTE))
        return SyntaxError({"N_STRING", "N_QUOTE"});
    const std::string kKey = m_kToken.m_kText;
    Advance();
    if (!ExpectPunct('=', "ASSIGN"))
        return false;
    std::uint32_t uiType = 0;
    std::vector<std::uint8_t> kData;
    std::uint32_t uiStride = 4;
    if (IsKind(NSFScanner::TOKEN_BOOL))
    {
        uiType = 1;
        kData.push_back(m_kToken.m_bValue ? 1 : 0);
        uiStride = 1;
        Advance();
    }
    else if (IsKind(NSFScanner::TOKEN_INT))
    {
        uiType = 3;
        kData.resize(4);
        // Numbers are copied in the byte order of the machine running the parser, here and for the
        // floats below.
        std::memcpy(kData.data(), &m_kToken.m_iValue, 4);
        Advance();
    }
    else if (IsKind(NSFScanner::TOKEN_IDENT) || IsKind(NSFScanner::TOKEN_QUOTE))
    {
        uiType = 2;
        kData.assign(m_kToken.m_kText.begin(), m_kToken.m_kText.end());
        // A string is one element: its stride is its whole length, without a terminator. An empty
        // string therefore has size and stride 0.
        uiStride = std::uint32_t(kData.size());
        Advance();
    }
    else if (IsKind(NSFScanner::TOKEN_FLOAT))
    {
        std::vector<float> kValues;
        if (!ReadFloatList(kValues))
            return false;
        uiType = UserDataFloatType(kValues.size());
        if (uiType == 0)
            return SyntaxError({});
        kData.resize(kValues.size() * 4);
        std::memcpy(kData.data(), kValues.data(), kData.size());
    }
    else
    {
        return SyntaxError({});
    }
    if (m_bStopped)
        return false;
    NSBUserDefinedDataBlock* pkBlock = m_kContext.m_pkUserDataBlock;
    if (!pkBlock || !pkBlock->AddEntry(kKey.c_str(), 0x30000000u + uiType, std::uint32_t(kData.size()), uiStride,
                                       kData.data(), true))
    {
        NiShaderRegistry::ReportError(
            1, true, "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    Name = %s\n\t Failed to add!\n",
            m_kPath.c_str(), m_kScanner.GetLine(), kKey.c_str());
    }
    return true;
}

bool NSFParser::ParseImplementation()
{
    Advance();
    Token kName;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName) || !ExpectPunct('{', "L_ACCOLADE"))
        return false;
    // An implementation of an existing name continues it (same object and index).
    NSBImplementation* pkImpl = m_kContext.m_pkShader->GetOrCreateImplementation(kName.m_kText.c_str(), true,
                                                                                 m_kContext.m_uiImplementationCounter);
    if (pkImpl && pkImpl->GetIndex() == m_kContext.m_uiImplementationCounter)
        ++m_kContext.m_uiImplementationCounter;
    m_kContext.m_pkImplementation = pkImpl;
    // Passes are numbered by their place in the block. A continued implementation starts at 0
    // again, so its first PASS block addresses the first pass it already has.
    m_kContext.m_uiPassCounter = 0;
    std::string kDescription;
    if (ParseDescription(kDescription) && pkImpl)
        pkImpl->SetDescription(kDescription.c_str());
    // An empty body is allowed here. A block that fails has already reported its error, so the
    // loop just returns.
    while (!m_bStopped && !IsPunct('}'))
    {
        bool bOk = false;
        if (IsKeyword("PACKINGDEF"))
            bOk = ParsePackingDefUse();
        else if (IsKeyword("PASS"))
            bOk = ParsePass();
        else if (IsKeyword("REQUIREMENTS"))
            bOk = ParseRequirements();
        else if (IsKeyword("USERDEFINEDDATA"))
            bOk = ParseUserData();
        else if (IsKeyword("RENDERSTATES"))
            bOk = ParseRenderStates();
        else if (IsKeyword("VSCONSTANTMAP") || IsKeyword("PSCONSTANTMAP"))
            bOk = ParseConstantMap(IsKeyword("VSCONSTANTMAP"));
        else if (IsKeyword("CLASSNAME"))
        {
            Advance();
            if (!ExpectPunct('=', "ASSIGN"))
                return false;
            if (!IsKind(NSFScanner::TOKEN_IDENT) && !IsKind(NSFScanner::TOKEN_QUOTE))
                return SyntaxError({"N_STRING", "N_QUOTE"});
            if (pkImpl)
                pkImpl->SetClassName(m_kToken.m_kText.c_str());
            Advance();
            bOk = !m_bStopped;
        }
        else
            return SyntaxError({});
        if (!bOk)
            return false;
    }
    m_kContext.m_pkImplementation = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

// Inside an implementation PACKINGDEF is a reference, not a definition: the name must have been
// defined earlier in the shader. An unknown name is reported, uncounted, and the implementation
// keeps the packing definition it had.
bool NSFParser::ParsePackingDefUse()
{
    Advance();
    Token kName;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName))
        return false;
    if (!m_kContext.m_pkShader->GetPackingDef(kName.m_kText.c_str(), false))
    {
        NiShaderRegistry::ReportError(1, true,
                                      "* PARSE ERROR: %s\n    PackingDefinition %s\n    at line %d\n    NOT FOUND!\n",
                                      m_kPath.c_str(), kName.m_kText.c_str(), m_kScanner.GetLine());
    }
    else if (m_kContext.m_pkImplementation)
    {
        m_kContext.m_pkImplementation->SetPackingDef(kName.m_kText.c_str());
    }
    return true;
}

bool NSFParser::ParseRequirements()
{
    Advance();
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    // If there is no implementation object the values are written here and lost, which lets the
    // loop below run without testing for null. Otherwise kReq is the implementation's own record,
    // changed entry by entry.
    NSBRequirements kDropped;
    NSBRequirements* pkReq = m_kContext.m_pkImplementation ? m_kContext.m_pkImplementation->GetRequirements() : nullptr;
    NSBRequirements& kReq = pkReq ? *pkReq : kDropped;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        // A copy, because Advance replaces the token while kWhat still refers to the name inside
        // it.
        Token kKey = m_kToken;
        if (!IsKind(NSFScanner::TOKEN_KEYWORD) && !IsKind(NSFScanner::TOKEN_IDENT))
            return SyntaxError({});
        Advance();
        if (!ExpectPunct('=', "ASSIGN"))
            return false;
        Token kValue;
        const std::string& kWhat = kKey.m_kName;
        // Keys that the scanner gives as plain identifiers are compared without regard to case and
        // take a boolean. An unknown one is read together with its value and ignored, without a
        // message.
        if (kKey.m_eKind == NSFScanner::TOKEN_IDENT)
        {
            if (!ExpectKind(NSFScanner::TOKEN_BOOL, "N_BOOL", kValue))
                return false;
            const char* pcKey = kKey.m_kText.c_str();
            if (_stricmp(pcKey, "USESNIRENDERSTATE") == 0)
                kReq.m_bUsesNiRenderState = kValue.m_bValue;
            else if (_stricmp(pcKey, "USESNILIGHTSTATE") == 0)
                kReq.m_bUsesNiLightState = kValue.m_bValue;
            else if (_stricmp(pcKey, "SOFTWAREVPREQUIRED") == 0)
                kReq.m_bSoftwareVPRequired = kValue.m_bValue;
            else if (_stricmp(pcKey, "SOFTWAREVPFALLBACK") == 0)
                kReq.m_bSoftwareVPFallback = kValue.m_bValue;
        }
        else if (kWhat == "VSVERSION" || kWhat == "PSVERSION" || kWhat == "USERVERSION")
        {
            if (!ExpectKind(NSFScanner::TOKEN_VERSION, "N_VERSION", kValue))
                return false;
            if (kWhat == "VSVERSION")
                kReq.m_uiVSVersion = kValue.m_uiValue;
            else if (kWhat == "PSVERSION")
                kReq.m_uiPSVersion = 0xFFFF0000u | (kValue.m_uiValue & 0xFFFFu);
            else
                kReq.m_uiUserVersion = kValue.m_uiValue;
        }
        else if (kWhat == "PLATFORM")
        {
            if (!ParsePlatformList(kReq.m_uiPlatformFlags))
                return false;
        }
        else if (kWhat == "BONESPERPARTITION" || kWhat == "BINORMALTANGENTUVSOURCE")
        {
            if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
                return false;
            (kWhat == "BONESPERPARTITION" ? kReq.m_uiBonesPerPartition : kReq.m_uiBinormalTangentUVSource) =
                std::uint32_t(kValue.m_iValue);
        }
        else if (kWhat == "BINORMALTANGENTMETHOD")
        {
            if (IsKeyword("NBTMETHOD_NONE"))
                kReq.m_uiBinormalTangentMethod = 0;
            else if (IsKeyword("NBTMETHOD_NI"))
                kReq.m_uiBinormalTangentMethod = 0x1000;
            else if (IsKeyword("NBTMETHOD_ATI"))
                kReq.m_uiBinormalTangentMethod = 0x3000;
            else if (IsKeyword("NBTMETHOD_MAX"))
            {
                // The old name is accepted with a warning and stored like NBTMETHOD_NI, as 0x1000.
                NiShaderRegistry::ReportError(
                    1, true,
                    "* PARSE WARNING: %s\n    Deprecated value for BinormalTangentMethod Requirement\n    at line %d\n",
                    m_kPath.c_str(), m_kScanner.GetLine());
                kReq.m_uiBinormalTangentMethod = 0x1000;
            }
            else
                return SyntaxError({"NBTMETHOD_NONE", "NBTMETHOD_NI", "NBTMETHOD_MAX", "NBTMETHOD_ATI"});
            Advance();
        }
        else
            return SyntaxError({});
    }
    if (m_bStopped)
        return false;
    // The shader's summary is widened only after the list has been read to its end, so it sees the
    // final values. Implementations without a list are added when the shader closes.
    if (pkReq)
        m_kContext.m_pkShader->AddRequirements(*pkReq);
    return ExpectPunct('}', "R_ACCOLADE");
}

bool NSFParser::ParsePass()
{
    Advance();
    if (IsKind(NSFScanner::TOKEN_IDENT))
        Advance(); // the pass name is read and not stored
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    NSBImplementation* pkImpl = m_kContext.m_pkImplementation;
    // Passes are fetched by position, made if missing. While m_pkPass is set, user data, render
    // states and constant maps go to the pass instead of the implementation.
    m_kContext.m_pkPass = pkImpl ? pkImpl->GetPass(m_kContext.m_uiPassCounter, true) : nullptr;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        bool bOk = false;
        if (IsKeyword("VSPROGRAM"))
            bOk = ParseProgram(true);
        else if (IsKeyword("PSPROGRAM"))
            bOk = ParseProgram(false);
        else if (IsKeyword("USERDEFINEDDATA"))
            bOk = ParseUserData();
        else if (IsKeyword("RENDERSTATES"))
            bOk = ParseRenderStates();
        else if (IsKeyword("VSCONSTANTMAP") || IsKeyword("PSCONSTANTMAP"))
            bOk = ParseConstantMap(IsKeyword("VSCONSTANTMAP"));
        else if (IsKeyword("STAGE"))
            bOk = ParseStage();
        else if (IsKeyword("SAMPLER"))
            bOk = ParseSampler();
        else
            return SyntaxError({});
        if (!bOk)
            return false;
    }
    // The binary reader marks an implementation with a software-processed pass as requiring software vertex
    // processing; the parser marks it the same way so that the written file reads back to the same shader.
    if (pkImpl && m_kContext.m_pkPass && m_kContext.m_pkPass->GetSoftwareVertexProcessing())
        pkImpl->GetRequirements()->m_bSoftwareVPRequired = true;
    // Clearing the pointer hands the blocks that follow back to the implementation. The counter
    // moves on even if no pass object was obtained.
    m_kContext.m_pkPass = nullptr;
    ++m_kContext.m_uiPassCounter;
    return ExpectPunct('}', "R_ACCOLADE");
}

// Fills the vertex or pixel program of the current pass from one of two forms. The short one is
// "a.vsh main vs_2_0"; the long one is a braced block that names its platforms first, so that a
// pass can have a block per platform. Without a pass the values go to a local record and are lost.
bool NSFParser::ParseProgram(bool bVertex)
{
    Advance();
    NSBPass* pkPass = m_kContext.m_pkPass;
    NSBPass::Program kDropped;
    NSBPass::Program& kProgram = !pkPass ? kDropped : bVertex ? pkPass->GetVertexProgram() : pkPass->GetPixelProgram();
    // A file name may arrive as a path, an identifier or a quoted string, depending on its
    // characters.
    auto IsFile = [this]
    { return IsKind(NSFScanner::TOKEN_PATH) || IsKind(NSFScanner::TOKEN_IDENT) || IsKind(NSFScanner::TOKEN_QUOTE); };
    if (!IsPunct('{'))
    {
        // Short form: the file for both platforms, then an optional entry point and shader target.
        if (!IsFile())
            return SyntaxError({});
        kProgram.m_kFile = kProgram.m_kFile2 = m_kToken.m_kText;
        Advance();
        // Entry point and target are optional, but a target can be given only after an entry
        // point, since the first identifier is taken as the entry point.
        if (!m_bStopped && IsKind(NSFScanner::TOKEN_IDENT))
        {
            kProgram.m_kEntryPoint = m_kToken.m_kText;
            Advance();
            if (!m_bStopped && IsKind(NSFScanner::TOKEN_IDENT))
            {
                kProgram.m_kTarget = m_kToken.m_kText;
                Advance();
            }
        }
        return !m_bStopped;
    }
    Advance();
    // The platform list must come first, because the mask decides below which file name a PROGRAM
    // line sets.
    if (!ExpectKeyword("PLATFORM") || !ExpectPunct('=', "ASSIGN") || !ParsePlatformList(m_kContext.m_uiPlatformMask))
        return false;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        // A copy, since the keyword token is gone when the value is handled. SOFTWAREVP is known
        // for vertex programs only; in a pixel program it is a syntax error.
        const std::string kWhat = m_kToken.m_kName;
        const bool bKnown =
            IsKind(NSFScanner::TOKEN_KEYWORD) && (kWhat == "PROGRAM" || kWhat == "ENTRYPOINT" ||
                                                  kWhat == "SHADERTARGET" || (bVertex && kWhat == "SOFTWAREVP"));
        if (!bKnown)
            return SyntaxError({});
        Advance();
        if (!ExpectPunct('=', "ASSIGN"))
            return false;
        if (kWhat == "SOFTWAREVP")
        {
            Token kValue;
            if (!ExpectKind(NSFScanner::TOKEN_BOOL, "N_BOOL", kValue))
                return false;
            if (pkPass)
                pkPass->SetSoftwareVertexProcessing(kValue.m_bValue);
            continue;
        }
        if (kWhat == "PROGRAM" ? !IsFile() : !IsKind(NSFScanner::TOKEN_IDENT))
            return SyntaxError({});
        // A reference into the current token, good until the Advance at the end of the loop, so
        // the text has to be stored before that.
        const std::string& kText = m_kToken.m_kText;
        if (kWhat == "PROGRAM")
        {
            // A mask with both bits sets both names. Entry point and target are shared by the
            // platforms: a later block that gives them replaces those of an earlier one.
            if (m_kContext.m_uiPlatformMask & NSBRequirements::PLATFORM_DX9)
                kProgram.m_kFile = kText;
            if (m_kContext.m_uiPlatformMask & NSBRequirements::PLATFORM_XENON)
                kProgram.m_kFile2 = kText;
        }
        else if (kWhat == "ENTRYPOINT")
            kProgram.m_kEntryPoint = kText;
        else
            kProgram.m_kTarget = kText;
        Advance();
    }
    return ExpectPunct('}', "R_ACCOLADE");
}

// Searching backwards from position 0 can match only at the start, so this is a starts-with test.
// It holds for keywords alone, not for identifiers with the same beginning.
bool NSFParser::IsKeywordPrefix(const char* pcPrefix) const
{
    return m_kToken.m_eKind == NSFScanner::TOKEN_KEYWORD && m_kToken.m_kName.rfind(pcPrefix, 0) == 0;
}

// Reads an optional <name>. No "<" is not an error: the result is true with bFound false, and the
// caller then reads a literal value. False means that a syntax error has stopped the file.
bool NSFParser::ParseAttributeReference(std::string& kName, bool& bFound)
{
    bFound = false;
    if (!IsPunct('<'))
        return true;
    Advance();
    Token kIdent;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kIdent) || !ExpectPunct('>', "R_ANGLEBRACKET"))
        return false;
    kName = kIdent.m_kText;
    bFound = true;
    return true;
}

// Ends a state entry: reads an optional SAVE, then stores the pending state and value. The caller
// must set m_bPendingValid for each entry, because state and value keep what the previous entry
// left. If it is false, SAVE is still consumed and nothing is stored, which keeps the tokens in
// step for entries that were refused or are deprecated.
bool NSFParser::ApplyPending(NSBStateGroup* pkGroup, bool bSampler)
{
    bool bSave = false;
    if (!m_bStopped && IsKeyword("SAVE"))
    {
        bSave = true;
        Advance();
    }
    if (m_bStopped)
        return false;
    if (m_bPendingValid && pkGroup)
        pkGroup->SetState(m_uiPendingState, m_uiPendingValue, bSave, bSampler && m_bUseMapValue);
    // A sampler state applied clears the use-map-value mark.
    if (bSampler && m_bPendingValid)
        m_bUseMapValue = false;
    return true;
}

// Reads name = value pairs into the group of the pass, or of the implementation outside a pass. A
// name or value that cannot be resolved is reported without raising the count, and the rest of the
// block is still read. The value is consumed even for an unknown state, since the next pair could
// not be found otherwise.
bool NSFParser::ParseRenderStates()
{
    Advance();
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    NSBStateGroup* pkGroup = m_kContext.m_pkPass             ? m_kContext.m_pkPass->GetRenderStateGroup(true)
                             : m_kContext.m_pkImplementation ? m_kContext.m_pkImplementation->GetRenderStateGroup(true)
                                                             : nullptr;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        Token kName;
        if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName) || !ExpectPunct('=', "ASSIGN"))
            return false;
        const std::uint32_t uiState = NSFRenderStateFromName(kName.m_kText.c_str());
        // Cleared before the value is read, so that an entry which sets no value cannot store the
        // one of the entry before it.
        m_bPendingValid = false;
        if (uiState == 0x7FFFFFFFu)
        {
            NiShaderRegistry::ReportError(1, true, "* PARSE ERROR: %s\n    InvalidRenderState (%s)\n    at line %d\n",
                                          m_kPath.c_str(), kName.m_kText.c_str(), m_kScanner.GetLine());
        }
        else if (uiState == 0x7FFFFFFEu)
        {
            NiShaderRegistry::ReportError(1, true,
                                          "* PARSE WARNING: %s\n    DeprecatedRenderState (%s)\n    at line %d\n",
                                          m_kPath.c_str(), kName.m_kText.c_str(), m_kScanner.GetLine());
        }
        // The name lookup returns 0x7FFFFFFF for an unknown name and 0x7FFFFFFE for a deprecated
        // one; lower numbers are states that can be stored.
        const bool bState = uiState < 0x7FFFFFFEu;
        m_uiPendingState = uiState;
        std::string kReference;
        bool bReference = false;
        if (IsKind(NSFScanner::TOKEN_BOOL))
        {
            m_uiPendingValue = m_kToken.m_bValue ? 1 : 0;
            m_bPendingValid = bState;
            Advance();
        }
        else if (IsKind(NSFScanner::TOKEN_FLOAT))
        {
            // The state holds the bit pattern, not a rounded number: 1.0 is stored as 0x3F800000.
            std::memcpy(&m_uiPendingValue, &m_kToken.m_fValue, 4);
            m_bPendingValid = bState;
            Advance();
        }
        else if (IsKind(NSFScanner::TOKEN_HEX) || IsKind(NSFScanner::TOKEN_INT))
        {
            m_uiPendingValue = IsKind(NSFScanner::TOKEN_HEX) ? m_kToken.m_uiValue : std::uint32_t(m_kToken.m_iValue);
            m_bPendingValid = bState;
            Advance();
        }
        else if (IsKind(NSFScanner::TOKEN_IDENT))
        {
            if (bState)
            {
                // What a value name means depends on the state, so the lookup gets both and is
                // skipped when the state itself was refused.
                if (NSFRenderStateValueFromName(uiState, m_kToken.m_kText.c_str(), m_uiPendingValue))
                    m_bPendingValid = true;
                else
                    NiShaderRegistry::ReportError(
                        1, true, "* PARSE ERROR: %s\n    Invalid RenderStateValue (%s)\n    at line %d\n",
                        m_kPath.c_str(), m_kToken.m_kText.c_str(), m_kScanner.GetLine());
            }
            Advance();
        }
        else if (IsPunct('<'))
        {
            if (!ParseAttributeReference(kReference, bReference))
                return false;
        }
        else
            return SyntaxError({});
        if (!ApplyPending(pkGroup, false))
            return false;
    }
    return ExpectPunct('}', "R_ACCOLADE");
}

// One source keyword followed by up to two modifiers, whose values are combined with OR into a
// single word. The modifiers may come in either order; a third one is left for the caller, which
// does not accept it.
bool NSFParser::ParseArgument(std::uint32_t& uiValue)
{
    static const char* const s_apcSources[] = {"TA_CURRENT", "TA_DIFFUSE", "TA_SELECTMASK", "TA_SPECULAR",
                                               "TA_TEMP",    "TA_TEXTURE", "TA_TFACTOR"};
    bool bSource = false;
    for (const char* pcSource : s_apcSources)
        bSource = bSource || IsKeyword(pcSource);
    if (!bSource)
        return SyntaxError({});
    uiValue = m_kToken.m_uiValue;
    Advance();
    for (int i = 0; i < 2 && !m_bStopped && (IsKeyword("TA_ALPHAREPLICATE") || IsKeyword("TA_COMPLEMENT")); ++i)
    {
        uiValue |= m_kToken.m_uiValue;
        Advance();
    }
    return !m_bStopped;
}

bool NSFParser::ParseStage()
{
    Advance();
    Token kIndex;
    if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kIndex))
        return false;
    if (IsKind(NSFScanner::TOKEN_IDENT))
        Advance(); // the stage name is read and not stored
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    NSBPass* pkPass = m_kContext.m_pkPass;
    // A negative index gives no stage, and the block is then read for its syntax with nothing
    // stored. An existing stage of that index is reused, so STAGE and SAMPLER blocks with the same
    // number work on one object.
    m_kContext.m_pkStage =
        pkPass && kIndex.m_iValue >= 0 ? pkPass->GetStage(std::uint32_t(kIndex.m_iValue), true) : nullptr;
    if (m_kContext.m_pkStage)
        m_kContext.m_pkStage->SetUseTextureTransformation(false);
    NSBStateGroup* pkGroup = m_kContext.m_pkStage ? m_kContext.m_pkStage->GetTextureStageGroup(true) : nullptr;
    while (!m_bStopped && !IsPunct('}'))
    {
        if (!ParseStageEntry(pkGroup))
            return false;
    }
    m_kContext.m_pkStage = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

// The texture and matrix entries write to the stage directly and return, so no SAVE is read after
// them. All others set a pending state and end in ApplyPending. The keyword's scanner value is the
// state number, and the keyword's name selects how the value is read.
bool NSFParser::ParseStageEntry(NSBStateGroup* pkGroup)
{
    if (IsKeyword("TSS_TEXTURE"))
    {
        Advance();
        return ExpectPunct('=', "ASSIGN") && ParseTexture();
    }
    if (IsKeyword("TSS_TEXTRANSMATRIX"))
    {
        Advance();
        return ExpectPunct('=', "ASSIGN") && ParseTextureTransform();
    }
    if (!IsKeywordPrefix("TSS_"))
        return SyntaxError({});
    const std::string kEntry = m_kToken.m_kName;
    m_uiPendingState = m_kToken.m_uiValue;
    m_bPendingValid = false;
    Advance();
    if (!ExpectPunct('=', "ASSIGN"))
        return false;
    NSBTextureStage* pkStage = m_kContext.m_pkStage;
    if (kEntry == "TSS_COLOROP" || kEntry == "TSS_ALPHAOP")
    {
        if (!IsKeywordPrefix("TOP_"))
            return SyntaxError({});
        m_uiPendingValue = m_kToken.m_uiValue;
        m_bPendingValid = true;
        Advance();
    }
    else if (kEntry.find("ARG") != std::string::npos)
    {
        if (!ParseArgument(m_uiPendingValue))
            return false;
        m_bPendingValid = true;
    }
    else if (kEntry.rfind("TSS_BUMPENV", 0) == 0)
    {
        std::string kReference;
        bool bReference = false;
        if (!ParseAttributeReference(kReference, bReference))
            return false;
        // A literal is stored as its float bits. With a reference nothing is pending and the state
        // is left unset.
        if (!bReference)
        {
            Token kValue;
            if (!ExpectKind(NSFScanner::TOKEN_FLOAT, "N_FLOAT", kValue))
                return false;
            std::memcpy(&m_uiPendingValue, &kValue.m_fValue, 4);
            m_bPendingValid = true;
        }
    }
    else if (kEntry == "TSS_TEXCOORDINDEX")
    {
        // An optional TCI_ keyword supplies bits that are combined with the coordinate index.
        // USEMAPINDEX leaves the index part at 0 and marks the stage with 0x10000000 in its
        // texture flags instead.
        std::uint32_t uiGeneration = 0;
        if (IsKeywordPrefix("TCI_"))
        {
            uiGeneration = m_kToken.m_uiValue;
            Advance();
        }
        if (IsKeyword("USEMAPINDEX"))
        {
            m_uiPendingValue = uiGeneration;
            if (pkStage)
                pkStage->SetTextureFlags(pkStage->GetTextureFlags() | 0x10000000u);
            Advance();
        }
        else
        {
            Token kIndex;
            if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kIndex))
                return false;
            m_uiPendingValue = uiGeneration | std::uint32_t(kIndex.m_iValue);
        }
        m_bPendingValid = true;
    }
    else if (kEntry == "TSS_TEXTURETRANSFORMFLAGS")
    {
        if (IsKeywordPrefix("TTFF_COUNT"))
        {
            m_uiPendingValue = m_kToken.m_uiValue;
            Advance();
            if (!m_bStopped && IsKeyword("TTFF_PROJECTED"))
            {
                // The projected bit is added to the count: a count keyword with value 2 gives
                // 0x102. TTFF_PROJECTED and TTFF_DISABLE can also stand alone, and then their own
                // value is used.
                m_uiPendingValue |= 0x100u;
                Advance();
            }
        }
        else if (IsKeyword("TTFF_PROJECTED") || IsKeyword("TTFF_DISABLE"))
        {
            m_uiPendingValue = m_kToken.m_uiValue;
            Advance();
        }
        else
            return SyntaxError({});
        m_bPendingValid = true;
        if (pkStage)
            pkStage->SetUseTextureTransformation(true);
    }
    else if (kEntry == "TSS_CONSTANT_DEPRECATED")
    {
        Token kValue;
        if (!ExpectKind(NSFScanner::TOKEN_HEX, "N_HEX", kValue))
            return false;
        // The value had to be read to get past it, but m_bPendingValid is still false, so this
        // entry only warns and sets no state.
        NiShaderRegistry::ReportError(
            1, true, "* PARSE WARNING: %s\n    DeprecatedTextureStageState (TSS_CONSTANT)\n    at line %d\n",
            m_kPath.c_str(), m_kScanner.GetLine());
    }
    else
        return SyntaxError({});
    return ApplyPending(pkGroup, false);
}

// A texture source is NTM_DECAL with an index, another NTM_ keyword, or a <name>. NTM_DECAL must
// be tested first, since the prefix test further down would match it too and its index would then
// be left unread.
bool NSFParser::ParseTexture()
{
    NSBTextureStage* pkStage = m_kContext.m_pkStage;
    if (IsKeyword("NTM_DECAL"))
    {
        Advance();
        Token kIndex;
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kIndex))
            return false;
        // The mask clears bits 20 to 27 and keeps the top four, among them the 0x10000000 mark set
        // by USEMAPINDEX.
        if (pkStage)
            pkStage->SetTextureFlags((pkStage->GetTextureFlags() & 0xF00FFFFFu) | std::uint32_t(kIndex.m_iValue) |
                                     0x1000000u);
        return true;
    }
    if (IsKeywordPrefix("NTM_"))
    {
        if (pkStage)
            pkStage->SetTextureFlags((pkStage->GetTextureFlags() & 0xF0FFFFFFu) | m_kToken.m_uiValue);
        Advance();
        return !m_bStopped;
    }
    std::string kName;
    bool bReference = false;
    if (!ParseAttributeReference(kName, bReference))
        return false;
    if (!bReference)
        return SyntaxError({});
    // Without a stage the name is not looked up, so an unknown one is not reported either.
    if (!pkStage)
        return true;
    NSBShader* pkShader = m_kContext.m_pkShader;
    // The shader's attributes are searched before its objects, so an attribute hides an object of
    // the same name. An attribute that exists but is no texture is reported; the objects are not
    // tried in that case.
    if (NSBAttributeDesc* pkDesc = pkShader->GetAttributeTable()->GetAttributeByName(kName.c_str()))
    {
        std::uint32_t uiSlot = 0;
        const char* pcDefault = nullptr;
        if (pkDesc->GetValue_Texture(uiSlot, pcDefault))
            pkStage->SetTextureFlags((pkStage->GetTextureFlags() & 0xF00FFFFFu) | uiSlot | 0x2000000u);
        else
            NiShaderRegistry::ReportError(
                1, true, "* PARSE ERROR: %s\n    GetValue_Texture at line %d\n    Attribute name = %s\n",
                m_kPath.c_str(), m_kScanner.GetLine(), kName.c_str());
    }
    else if (const NSBObjectTable::ObjectDesc* pkObject = pkShader->GetObjectTable()->GetObjectByName(kName.c_str()))
    {
        if (pkObject->m_uiType >= 5 && pkObject->m_uiType <= 8)
            pkStage->SetObjTextureFlags(std::uint16_t(pkObject->m_uiType * 256 + pkObject->m_uiIndex));
        else
            NiShaderRegistry::ReportError(1, true,
                                          "* PARSE ERROR: %s\n    InvalidObjectType at line %d\n    Object name = %s\n",
                                          m_kPath.c_str(), m_kScanner.GetLine(), kName.c_str());
    }
    else
    {
        NiShaderRegistry::ReportError(
            1, true, "* PARSE ERROR: %s\n    TextureNotFound at line %d\n    Attribute/Object name = %s\n",
            m_kPath.c_str(), m_kScanner.GetLine(), kName.c_str());
    }
    return true;
}

// The matrix comes from a global attribute by name, or from 16 constant floats. An optional TT_
// keyword between source and data supplies option bits, which are combined with 0x10000000 for a
// global source or 0x20000000 for a constant one. Either way the stage's transformation is turned
// on.
bool NSFParser::ParseTextureTransform()
{
    const bool bGlobal = IsKeyword("TTSRC_GLOBAL");
    if (!bGlobal && !IsKeyword("TTSRC_CONSTANT"))
        return SyntaxError({"TTSRC_GLOBAL", "TTSRC_CONSTANT"});
    Advance();
    std::uint32_t uiOption = 0;
    if (IsKeywordPrefix("TT_"))
    {
        uiOption = m_kToken.m_uiValue;
        Advance();
    }
    NSBTextureStage* pkStage = m_kContext.m_pkStage;
    if (bGlobal)
    {
        Token kName;
        if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kName))
            return false;
        if (pkStage)
        {
            pkStage->SetTextureTransformFlags(uiOption | 0x10000000u);
            pkStage->SetGlobalName(kName.m_kText.c_str());
            pkStage->SetUseTextureTransformation(true);
        }
        return true;
    }
    // Read into a local array first, so a list that breaks off leaves the matrix of the stage as
    // it was.
    float afMatrix[16] = {};
    if (!ReadFloats(16, afMatrix))
        return false;
    if (pkStage)
    {
        pkStage->SetTextureTransformFlags(uiOption | 0x20000000u);
        pkStage->SetTextureTransformation(afMatrix);
        pkStage->SetUseTextureTransformation(true);
    }
    return true;
}

// Works on the same stage object as a STAGE block of this index, but on its sampler group, and
// leaves the transformation switch alone. TSS_TEXTURE is accepted here too, so a texture can be
// bound from either block.
bool NSFParser::ParseSampler()
{
    Advance();
    Token kIndex;
    if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kIndex))
        return false;
    if (IsKind(NSFScanner::TOKEN_IDENT))
        Advance(); // the sampler name is read and not stored
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    NSBPass* pkPass = m_kContext.m_pkPass;
    m_kContext.m_pkStage =
        pkPass && kIndex.m_iValue >= 0 ? pkPass->GetStage(std::uint32_t(kIndex.m_iValue), true) : nullptr;
    NSBStateGroup* pkGroup = m_kContext.m_pkStage ? m_kContext.m_pkStage->GetSamplerStageGroup(true) : nullptr;
    while (!m_bStopped && !IsPunct('}'))
    {
        if (!ParseSamplerEntry(pkGroup))
            return false;
    }
    m_kContext.m_pkStage = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

// The name of the entry decides which values are allowed. Deprecated entries and values are read
// in full and warned about, then dropped by leaving m_bPendingValid false. Warnings are not
// counted and do not end the file.
bool NSFParser::ParseSamplerEntry(NSBStateGroup* pkGroup)
{
    if (IsKeyword("TSS_TEXTURE"))
    {
        Advance();
        return ExpectPunct('=', "ASSIGN") && ParseTexture();
    }
    if (!IsKeywordPrefix("TSAMP_"))
        return SyntaxError({});
    const std::string kEntry = m_kToken.m_kName;
    m_uiPendingState = m_kToken.m_uiValue;
    m_bPendingValid = false;
    Advance();
    if (!ExpectPunct('=', "ASSIGN"))
        return false;
    // The name for the warning, without its suffix: TSAMP_ALPHAKILL_DEPRECATED becomes
    // TSAMP_ALPHAKILL. If the suffix is absent, find returns npos and substr keeps the whole name.
    const std::string kShort = kEntry.substr(0, kEntry.find("_DEPRECATED"));
    std::string kReference;
    bool bReference = false;
    if (kEntry.rfind("TSAMP_ADDRESS", 0) == 0)
    {
        if (IsKeyword("USEMAPVALUE"))
        {
            if (kEntry == "TSAMP_ADDRESSW")
            {
                // The W address has no such option: this is reported, nothing becomes pending, and
                // the mark is cleared.
                NiShaderRegistry::ReportError(
                    1, false,
                    "* PARSE ERROR: %s\n    UseMapValue not allowed for TSAMP_ADDRESSW SamplerState\n    at line %d\n",
                    m_kPath.c_str(), m_kScanner.GetLine());
                m_bUseMapValue = false;
            }
            else
            {
                // The number stored is a placeholder; m_bUseMapValue, passed on by ApplyPending,
                // is what tells the group to take the value from the map.
                m_uiPendingValue = 0x7FFFFFFFu;
                m_bUseMapValue = true;
                m_bPendingValid = true;
            }
        }
        else if (IsKeyword("TADDR_CLAMPTOEDGE_DEPRECATED"))
        {
            NiShaderRegistry::ReportError(
                1, true, "* PARSE WARNING: %s\n    Deprecated value for %s SamplerState\n    at line %d\n",
                m_kPath.c_str(), kEntry.c_str(), m_kScanner.GetLine());
        }
        else if (IsKeywordPrefix("TADDR_"))
        {
            m_uiPendingValue = m_kToken.m_uiValue;
            m_bPendingValid = true;
        }
        else
            return SyntaxError({});
        Advance();
    }
    else if (kEntry.find("FILTER") != std::string::npos)
    {
        if (IsKeyword("USEMAPVALUE"))
        {
            m_uiPendingValue = 0x7FFFFFFFu;
            m_bUseMapValue = true;
            m_bPendingValid = true;
        }
        else if (IsKeywordPrefix("TEXF_") && m_kToken.m_kName.find("_DEPRECATED") != std::string::npos)
        {
            NiShaderRegistry::ReportError(
                1, true, "* PARSE WARNING: %s\n    Deprecated value for %s SamplerState\n    at line %d\n",
                m_kPath.c_str(), kEntry.c_str(), m_kScanner.GetLine());
        }
        else if (IsKeywordPrefix("TEXF_"))
        {
            m_uiPendingValue = m_kToken.m_uiValue;
            m_bPendingValid = true;
        }
        else
            return SyntaxError({});
        Advance();
    }
    else if (kEntry == "TSAMP_BORDERCOLOR" || kEntry == "TSAMP_COLORKEYCOLOR_DEPRECATED")
    {
        if (!ParseAttributeReference(kReference, bReference))
            return false;
        if (!bReference)
        {
            Token kValue;
            if (!ExpectKind(NSFScanner::TOKEN_HEX, "N_HEX", kValue))
                return false;
            m_uiPendingValue = kValue.m_uiValue;
            // Two entries share this branch, but only the border colour is stored; the other one
            // is read and then warned about below.
            m_bPendingValid = kEntry == "TSAMP_BORDERCOLOR";
        }
    }
    else if (kEntry == "TSAMP_ALPHAKILL_DEPRECATED")
    {
        if (!ParseAttributeReference(kReference, bReference))
            return false;
        if (!bReference)
        {
            if (!IsKeyword("TAK_DISABLE_DEPRECATED") && !IsKeyword("TAK_ENABLE_DEPRECATED"))
                return SyntaxError({"TAK_DISABLE_DEPRECATED", "TAK_ENABLE_DEPRECATED"});
            Advance();
        }
    }
    else if (kEntry == "TSAMP_COLORKEYOP_DEPRECATED")
    {
        if (!IsKeywordPrefix("TCKOP_"))
            return SyntaxError({});
        Advance();
    }
    else if (kEntry == "TSAMP_COLORSIGN_DEPRECATED")
    {
        Token kValue;
        if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kValue))
            return false;
    }
    else
    {
        // The integer entries.
        if (!ParseAttributeReference(kReference, bReference))
            return false;
        if (!bReference)
        {
            Token kValue;
            if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
                return false;
            m_uiPendingValue = std::uint32_t(kValue.m_iValue);
            m_bPendingValid = true;
        }
    }
    // The last word on deprecated entries: the integer branch may have made one pending, and this
    // takes it back before ApplyPending runs.
    if (kEntry.find("_DEPRECATED") != std::string::npos)
    {
        NiShaderRegistry::ReportError(1, true, "* PARSE WARNING: %s\n    DeprecatedSamplerState (%s)\n    at line %d\n",
                                      m_kPath.c_str(), kShort.c_str(), m_kScanner.GetLine());
        m_bPendingValid = false;
    }
    return ApplyPending(pkGroup, true);
}

// Uses the map of the current pass, or that of the implementation outside a pass, and makes it if
// missing. The vertex flag is kept in the context because operator entries derive their operand
// types differently for vertex and pixel maps.
bool NSFParser::ParseConstantMap(bool bVertex)
{
    Advance();
    if (!ExpectPunct('{', "L_ACCOLADE"))
        return false;
    NSBPass* pkPass = m_kContext.m_pkPass;
    NSBImplementation* pkImpl = m_kContext.m_pkImplementation;
    if (pkPass)
        m_kContext.m_pkConstantMap = bVertex ? pkPass->GetVertexConstantMap(true) : pkPass->GetPixelConstantMap(true);
    else if (pkImpl)
        m_kContext.m_pkConstantMap = bVertex ? pkImpl->GetVertexConstantMap(true) : pkImpl->GetPixelConstantMap(true);
    else
        m_kContext.m_pkConstantMap = nullptr;
    m_kContext.m_bVertexMap = bVertex;
    bool bFirst = true;
    while (!m_bStopped && (bFirst || !IsPunct('}')))
    {
        bFirst = false;
        if (!ParseConstantMapEntry())
            return false;
    }
    m_kContext.m_pkConstantMap = nullptr;
    return ExpectPunct('}', "R_ACCOLADE");
}

// Single way into the map: inside a platform block the entry goes to the platforms in the mask,
// otherwise to the common list. Without a map it returns false. The entries for defined values,
// objects, attributes and constants ignore the result; globals and operators turn a false into a
// counted error.
bool NSFParser::AddConstant(const std::string& kKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                            std::uint32_t uiRegister, std::uint32_t uiCount, const char* pcVariable,
                            std::uint32_t uiSize, std::uint32_t uiStride, const void* pvData)
{
    NSBConstantMap* pkMap = m_kContext.m_pkConstantMap;
    if (!pkMap)
        return false;
    if (m_kContext.m_bInPlatformBlock)
        return pkMap->AddPlatformSpecificEntry(m_kContext.m_uiPlatformMask, kKey.c_str(), uiFlags, uiExtra, uiRegister,
                                               uiCount, pcVariable, uiSize, uiStride, pvData, true);
    return pkMap->AddEntry(kKey.c_str(), uiFlags, uiExtra, uiRegister, uiCount, pcVariable, uiSize, uiStride, pvData,
                           true);
}

// A number is the register itself. Where names are allowed, an identifier sets the register to
// 0xFFFFFFFF and returns the name in kVariable. The variable is cleared first, so an empty string
// afterwards means that a number was given.
bool NSFParser::ParseRegister(std::uint32_t& uiRegister, std::string& kVariable, bool bAllowName)
{
    kVariable.clear();
    if (IsKind(NSFScanner::TOKEN_INT))
    {
        uiRegister = std::uint32_t(m_kToken.m_iValue);
        Advance();
        return !m_bStopped;
    }
    if (bAllowName && IsKind(NSFScanner::TOKEN_IDENT))
    {
        uiRegister = 0xFFFFFFFFu;
        kVariable = m_kToken.m_kText;
        Advance();
        return !m_bStopped;
    }
    return SyntaxError({"N_INT"});
}

// Reads one entry, or a braced platform block whose entries are read by calling this method again.
// The leading keyword selects the kind: defined value, object, attribute, constant, global or
// operator. Kinds differ in how they report trouble: an unknown object goes to the registry
// uncounted, while a failed global or operator is counted. Neither stops the file.
bool NSFParser::ParseConstantMapEntry()
{
    if (IsPunct('{'))
    {
        // Platform block. Nested blocks are read recursively; a nesting deeper than the parser stack allows ends
        // the parse like a stack overflow.
        Advance();
        // The depth counts the recursive calls under way, so this bounds the machine stack that
        // nested braces can use.
        if (m_iPlatformDepth >= MAX_PLATFORM_DEPTH)
        {
            CountedError("parser stack overflow");
            m_bStopped = true;
            return false;
        }
        // A nested block is counted as an error, yet its contents are read, so that the closing
        // braces still match.
        if (m_kContext.m_bInPlatformBlock)
            CountedError("Syntax Error: Embedded ConstantMap Platform-block");
        m_kContext.m_bInPlatformBlock = true;
        if (!ExpectKeyword("PLATFORM") || !ExpectPunct('=', "ASSIGN") || !ParsePlatformList(m_kContext.m_uiPlatformMask))
            return false;
        bool bFirst = true;
        while (!m_bStopped && (bFirst || !IsPunct('}')))
        {
            bFirst = false;
            ++m_iPlatformDepth;
            const bool bOk = ParseConstantMapEntry();
            --m_iPlatformDepth;
            if (!bOk)
                return false;
        }
        m_kContext.m_bInPlatformBlock = false;
        return ExpectPunct('}', "R_ACCOLADE");
    }
    auto IsName = [this] { return IsKind(NSFScanner::TOKEN_IDENT) || IsKind(NSFScanner::TOKEN_QUOTE); };
    std::uint32_t uiRegister = 0;
    std::string kVariable;
    Token kValue;
    if (IsKeyword("CMDEFINED"))
    {
        // Four bone keywords have a form of their own, with a first bone and a bone count; any
        // other name takes a single number after the register.
        Advance();
        static const char* const s_apcBones[] = {"BONEMATRIX3", "BONEMATRIX4", "SKINBONEMATRIX3", "SKINBONEMATRIX4"};
        static const char* const s_apcKeys[] = {"BoneMatrix3", "BoneMatrix4", "SkinBoneMatrix3", "SkinBoneMatrix4"};
        for (std::uint32_t ui = 0; ui < 4; ++ui)
        {
            if (!IsKeyword(s_apcBones[ui]))
                continue;
            Advance();
            Token kFirst;
            Token kCount;
            // Quoted names are accepted here as well as identifiers. ParseRegister with names
            // allowed would take identifiers only.
            if (IsName())
            {
                uiRegister = 0xFFFFFFFFu;
                kVariable = m_kToken.m_kText;
                Advance();
            }
            else if (!ParseRegister(uiRegister, kVariable, false))
                return false;
            if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kFirst) || !ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kCount))
                return false;
            // The keyword table alternates between 3-row and 4-row matrices, so an even position
            // means 3.
            const std::uint32_t uiRows = (ui % 2 == 0) ? 3 : 4;
            const std::uint32_t uiBones = std::uint32_t(kCount.m_iValue);
            // The extra word holds the first bone in its low half and the count above it.
            // BONEMATRIX3 with first bone 0 and 20 bones gives 0x00140000 and 20 * 3 = 60
            // registers; BONEMATRIX4 would give 80.
            AddConstant(s_apcKeys[ui], 0x20000000u, std::uint32_t(kFirst.m_iValue) + uiBones * 65536u, uiRegister,
                        uiBones * uiRows, kVariable.empty() ? nullptr : kVariable.c_str(), 0, 0, nullptr);
            // The bone layout is also noted in the implementation's requirements, where a later
            // bone entry replaces an earlier one. The first two keywords set method 1, the two
            // SKIN ones method 0.
            if (NSBImplementation* pkImpl = m_kContext.m_pkImplementation)
            {
                pkImpl->GetRequirements()->m_uiBoneMatrixRegisters = uiRows;
                pkImpl->GetRequirements()->m_uiBoneCalcMethod = ui < 2 ? 1 : 0;
            }
            return true;
        }
        if (!IsName())
            return SyntaxError({});
        const std::string kName = m_kToken.m_kText;
        Advance();
        if (!ParseRegister(uiRegister, kVariable, true) || !ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
            return false;
        AddConstant(kName, 0x20000000u, std::uint32_t(kValue.m_iValue), uiRegister, 0,
                    kVariable.empty() ? nullptr : kVariable.c_str(), 0, 0, nullptr);
        return true;
    }
    if (IsKeyword("CMOBJECT"))
    {
        Advance();
        Token kLocal;
        Token kMapping;
        if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kLocal) ||
            !ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kMapping) || !ParseRegister(uiRegister, kVariable, true))
            return false;
        const NSBObjectTable::ObjectDesc* pkObject =
            m_kContext.m_pkShader->GetObjectTable()->GetObjectByName(kLocal.m_kText.c_str());
        // The object has to be declared in an OBJECTS block further up. Returning true after the
        // report skips this entry and keeps the rest of the map.
        if (!pkObject)
        {
            NiShaderRegistry::ReportError(1, false, "* PARSE ERROR: %s\n    GetObjectByName at line %d\n    Local name = %s\n",
                                          m_kPath.c_str(), m_kScanner.GetLine(), kLocal.m_kText.c_str());
            return true;
        }
        const std::uint32_t uiMapping = ObjectMappingFromName(kMapping.m_kText.c_str());
        if (!IsObjectMappingValidForType(uiMapping, pkObject->m_uiType))
        {
            NiShaderRegistry::ReportError(1, false,
                                          kVariable.empty()
                                              ? "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n    Object name = %s\n    Object mapping = %s\n"
                                              : "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n    Local name = %s\n    Object mapping = %s\n",
                                          m_kPath.c_str(), m_kScanner.GetLine(), kLocal.m_kText.c_str(),
                                          kMapping.m_kText.c_str());
            return true;
        }
        // The key joins mapping and local name with "@@", so one mapping can be used for several
        // objects in a map. The object type sits in bits 8 and up of the flags: type 5 gives
        // 0x60000500.
        AddConstant(kMapping.m_kText + "@@" + kLocal.m_kText, 0x60000000u + pkObject->m_uiType * 256u,
                    pkObject->m_uiIndex, uiRegister, 0, kVariable.empty() ? nullptr : kVariable.c_str(), 0, 0,
                    nullptr);
        return true;
    }
    const bool bAttribute = IsKeyword("CMATTRIBUTE");
    const bool bConstant = IsKeyword("CMCONSTANT");
    const bool bGlobal = IsKeyword("CMGLOBAL");
    const bool bOperator = IsKeyword("CMOPERATOR");
    if (!bAttribute && !bConstant && !bGlobal && !bOperator)
        return SyntaxError({});
    Advance();
    if (!IsName())
        return SyntaxError({"N_STRING", "N_QUOTE"});
    // A copy, because reading the register replaces the token.
    const std::string kName = m_kToken.m_kText;
    Advance();
    Token kCount;
    if (!ParseRegister(uiRegister, kVariable, false) || !ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kCount))
        return false;
    const std::uint32_t uiCount = std::uint32_t(kCount.m_iValue);
    if (bAttribute)
    {
        if (!ExpectKind(NSFScanner::TOKEN_INT, "N_INT", kValue))
            return false;
        NSBShader* pkShader = m_kContext.m_pkShader;
        NSBAttributeDesc* pkDesc = pkShader->GetAttributeTable()->GetAttributeByName(kName.c_str());
        // The shader's own attributes win over global ones of the same name. If neither table
        // knows the name, the entry is added with type 0 and no message.
        if (!pkDesc)
            pkDesc = pkShader->GetGlobalAttributeTable()->GetAttributeByName(kName.c_str());
        AddConstant(kName, 0x30000000u + (pkDesc ? pkDesc->GetType() : 0), std::uint32_t(kValue.m_iValue), uiRegister,
                    uiCount, nullptr, 0, 0, nullptr);
        return true;
    }
    if (bConstant)
    {
        std::vector<float> kValues;
        if (!ReadFloatList(kValues))
            return false;
        // The count must be one that has a type code, although the code itself is not stored: 4
        // floats pass, 5 are a syntax error. The data size is in bytes, so 4 floats give 16.
        if (UserDataFloatType(kValues.size()) == 0)
            return SyntaxError({});
        AddConstant(kName, 0x10000000u, 0, uiRegister, uiCount, nullptr, std::uint32_t(kValues.size() * 4), 4,
                    kValues.data());
        return true;
    }
    if (bGlobal)
    {
        if (!AddGlobalConstant(kName, uiRegister, uiCount))
            CountedError("Syntax Error: AddGlobalAttributeToConstantMap!");
        return !m_bStopped;
    }
    // What remains is an operator entry: two operand names with a sign between them, then INVERSE
    // and TRANSPOSE, both optional but in that order.
    Token kA;
    Token kB;
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kA))
        return false;
    std::uint32_t uiOperator = 0;
    if (IsPunct('*'))
        uiOperator = 0x10000000u;
    else if (IsPunct('/'))
        uiOperator = 0x20000000u;
    else if (IsPunct('+'))
        uiOperator = 0x30000000u;
    else if (IsPunct('-'))
        uiOperator = 0x40000000u;
    else
        return SyntaxError({"ASTERIK", "FORWARDSLASH", "PLUS", "MINUS"});
    Advance();
    if (!ExpectKind(NSFScanner::TOKEN_IDENT, "N_STRING", kB))
        return false;
    bool bInverse = false;
    bool bTranspose = false;
    if (IsKeyword("INVERSE"))
    {
        bInverse = true;
        Advance();
    }
    if (!m_bStopped && IsKeyword("TRANSPOSE"))
    {
        bTranspose = true;
        Advance();
    }
    if (m_bStopped)
        return false;
    if (!SetupOperatorEntry(kName, uiRegister, uiCount, kA.m_kText, kB.m_kText, uiOperator, bInverse, bTranspose))
        CountedError("Syntax Error: SetupOperatorEntry!");
    return !m_bStopped;
}

// Adds a global attribute with a copy of the value it has at this moment. A name that is not in
// the global table counts as success and adds nothing. False, which the caller turns into a
// counted error, means no map, a type without a case below, a value that could not be read, or a
// refused entry.
bool NSFParser::AddGlobalConstant(const std::string& kName, std::uint32_t uiRegister, std::uint32_t uiCount)
{
    if (!m_kContext.m_pkConstantMap)
        return false;
    NSBAttributeDesc* pkDesc = m_kContext.m_pkShader->GetGlobalAttributeTable()->GetAttributeByName(kName.c_str());
    if (!pkDesc)
        return true;
    float afValues[16] = {};
    std::uint32_t uiSize = 0;
    bool bRead = false;
    bool bValue = false;
    std::uint32_t uiValue = 0;
    // Points at a local of the matching type; bool and unsigned values redirect it to their own
    // variable. The data is valid only for the duration of the AddConstant call.
    const void* pvData = afValues;
    switch (pkDesc->GetType())
    {
    case NSBAttributeDesc::ATTRIB_TYPE_BOOL:
        bRead = pkDesc->GetValue_Bool(bValue);
        pvData = &bValue;
        uiSize = 1;
        break;
    case NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT:
        bRead = pkDesc->GetValue_UnsignedInt(uiValue);
        pvData = &uiValue;
        uiSize = 4;
        break;
    case NSBAttributeDesc::ATTRIB_TYPE_FLOAT: bRead = pkDesc->GetValue_Float(afValues[0]), uiSize = 4; break;
    case NSBAttributeDesc::ATTRIB_TYPE_POINT2: bRead = pkDesc->GetValue_Point2(afValues), uiSize = 8; break;
    case NSBAttributeDesc::ATTRIB_TYPE_POINT3: bRead = pkDesc->GetValue_Point3(afValues), uiSize = 12; break;
    case NSBAttributeDesc::ATTRIB_TYPE_POINT4: bRead = pkDesc->GetValue_Point4(afValues), uiSize = 16; break;
    case NSBAttributeDesc::ATTRIB_TYPE_MATRIX3: bRead = pkDesc->GetValue_Matrix3(afValues), uiSize = 36; break;
    case NSBAttributeDesc::ATTRIB_TYPE_MATRIX4:
        bRead = pkDesc->GetValue_Matrix4(afValues, sizeof(afValues)), uiSize = 64;
        break;
    case NSBAttributeDesc::ATTRIB_TYPE_COLOR: bRead = pkDesc->GetValue_Color(afValues), uiSize = 16; break;
    default: return false;
    }
    if (!bRead)
        return false;
    // Size and stride are equal, as the value is a single element: a point3 is 12 bytes with
    // stride 12.
    return AddConstant(kName, 0x40000000u + pkDesc->GetType(), 0, uiRegister, uiCount, nullptr, uiSize, uiSize, pvData);
}

// Builds an entry that combines two others by their positions in the map. Both operands must
// already be in this map, be of a permitted mapping kind and have types for which the operator
// yields a result. Each failed check counts its own error and returns false before anything is
// added.
bool NSFParser::SetupOperatorEntry(const std::string& kName, std::uint32_t uiRegister, std::uint32_t uiCount,
                                   const std::string& kA, const std::string& kB, std::uint32_t uiOperator,
                                   bool bInverse, bool bTranspose)
{
    NSBConstantMap* pkMap = m_kContext.m_pkConstantMap;
    if (!pkMap)
        return false;
    const NSBConstantMapEntry* apkEntries[2] = {pkMap->GetEntryByKey(kA.c_str()), pkMap->GetEntryByKey(kB.c_str())};
    if (!apkEntries[0] || !apkEntries[1])
    {
        CountedError("CM_Operator operand not found\n");
        return false;
    }
    std::uint32_t auiTypes[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Operands may be constants, defined values, attributes or globals. An operator entry is
        // refused, so the result of one cannot be an operand of another.
        const std::uint32_t uiKind = apkEntries[i]->GetFlags() & NSBConstantMapEntry::MAPPING_MASK;
        if (uiKind != NSBConstantMapEntry::MAPPING_CONSTANT && uiKind != NSBConstantMapEntry::MAPPING_DEFINED &&
            uiKind != NSBConstantMapEntry::MAPPING_ATTRIBUTE && uiKind != NSBConstantMapEntry::MAPPING_GLOBAL)
        {
            CountedError("CM_Operator operand INVALID TYPE\n");
            return false;
        }
        // A defined operand has the value type of its predefined mapping in a vertex map; pixel maps read every
        // defined value as a point4.
        if (uiKind != NSBConstantMapEntry::MAPPING_DEFINED)
            auiTypes[i] = apkEntries[i]->GetFlags() & 0xFFu;
        else if (m_kContext.m_bVertexMap)
            auiTypes[i] = NiShaderConstantLookup::GetPredefinedTypeByName(apkEntries[i]->GetKey());
        else
            auiTypes[i] = 7u;
    }
    const std::int32_t iA = pkMap->GetEntryIndexByKey(kA.c_str());
    const std::int32_t iB = pkMap->GetEntryIndexByKey(kB.c_str());
    if (iA < 0 || iB < 0)
    {
        CountedError("CM_Operator operand INVALID INDEX\n");
        return false;
    }
    for (std::uint32_t uiType : auiTypes)
    {
        // Types up to 2 and type 11 cannot take part in arithmetic. Other types outside 3 to 10
        // pass this test and are stopped by the result of 0 from OperatorResult.
        if (uiType <= 2 || uiType == 11)
        {
            CountedError("Invalid Operator Type");
            return false;
        }
    }
    const std::uint32_t uiResult = OperatorResult(uiOperator, auiTypes[0], auiTypes[1]);
    if (uiResult == 0)
    {
        CountedError("Invalid Operator - Result was invalid");
        return false;
    }
    // Packs both positions and the operator into one word: positions 1 and 2 with multiply give 1
    // + 2 * 4096 + 0x10000000 = 0x10002001, and TRANSPOSE makes it 0x12002001. Each position has
    // 12 bits, so the parts stay apart as long as both are below 4096.
    std::uint32_t uiExtra = std::uint32_t(iA) + std::uint32_t(iB) * 4096u + uiOperator;
    if (bTranspose)
        uiExtra += 0x2000000u;
    if (bInverse)
        uiExtra += 0x1000000u;
    // The result type goes into the low bits of the flags. No data is passed, since the value
    // depends on the two operands.
    return AddConstant(kName, 0x50000000u + uiResult, uiExtra, uiRegister, uiCount, nullptr, 0, 0, nullptr);
}
