// Effect text: the preprocessor (macros, conditionals, includes), the effect constructs (parameters,
// annotations, initialisers, sampler_state blocks, techniques, passes, state assignments) and the pass shaders,
// which compile through D3DXCompileShader from the text that remains once the effect constructs are blanked out.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "D3DXEffectData.h"
#include "d3dx9shader.h"

namespace detail
{
namespace
{
// Effect text passes through three stages: the Preprocessor flattens includes and conditionals
// into one text, the Tokenizer cuts that text into tokens that carry their offsets in it, and the
// Parser walks the tokens to fill an FxEffectData. While parsing, effect-only constructs are
// overwritten with spaces in a copy of the text that keeps its length, so token offsets and line
// numbers fit both. Pass shaders are queued during parsing and compiled after the last token, from
// source trimmed per entry point. The stages share one error string, and a failed stage keeps the
// next from starting.
constexpr int kMaxIncludeDepth = 16;
// The limit applies to one include file read from disk: 16 << 20 is 16777216 bytes.
constexpr size_t kMaxIncludeBytes = size_t(16) << 20;
// The largest array size a declaration may give; 65536 itself is still accepted.
constexpr UINT kMaxElements = 65536;
// The budget covers the scalars of the declared variables together. 1 << 20 is 1048576, which one
// float4x4 array of 65536 elements (16 * 65536) uses up exactly.
constexpr size_t kMaxScalars = size_t(1) << 20;

// Carriage returns count as blanks, so directives from files with CRLF line ends compare equal to
// plain names.
std::string Trim(const std::string& k)
{
    size_t b = k.find_first_not_of(" \t\r\n");
    // Text of blanks alone must leave here, since substr throws when it is given npos as its
    // start.
    if (b == std::string::npos)
        return std::string();
    size_t e = k.find_last_not_of(" \t\r\n");
    return k.substr(b, e - b + 1);
}

// Works on its own copy. The cast to unsigned char is needed because toupper is undefined for the
// negative values a plain char can take.
std::string Upper(std::string k)
{
    for (char& c : k)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

// ---- Preprocessor -------------------------------------------------------------------------------------------

class Preprocessor
{
public:
    // Seeds the macro table from the caller's array, which ends at the entry whose Name is null. A
    // null Definition still defines the name, so #ifdef sees it. kIn and kErrors are held by
    // reference and must outlive this object.
    Preprocessor(const FxSourceInput& kIn, std::string& kErrors) : m_kIn(kIn), m_kErrors(kErrors)
    {
        for (const D3DXMACRO* pk = kIn.pkDefines; pk && pk->Name; ++pk)
            m_kMacros[pk->Name] = Trim(pk->Definition ? pk->Definition : "");
    }

    // Builds the text from pointer and length, so the caller's buffer needs no terminating zero.
    // The outermost file has depth 0.
    bool Run(std::string& kOut) { return File(std::string(m_kIn.pcText, m_kIn.stLength), m_kIn.kFileName, 0, kOut); }

private:
    void Error(const std::string& kFile, int iLine, const std::string& kText)
    {
        m_kErrors += kFile + "(" + std::to_string(iLine) + "): error: " + kText + "\n";
    }

    // Appends one file's text to kOut and calls itself for includes. Macros are shared through
    // m_kMacros, so a #define in an include holds for the rest of the including file, while the
    // conditional stack is local, so an #if must close in the file that opened it. Errors don't
    // stop the scan: they are collected, and the answer turns false at the end.
    bool File(const std::string& kText, const std::string& kFile, int iDepth, std::string& kOut)
    {
        // The marker lets the Tokenizer and the HLSL compiler report positions in the original
        // file instead of the flattened text.
        kOut += "#line 1 \"" + kFile + "\"\n";
        struct Cond
        {
            bool bActive; // this branch's lines are kept
            bool bTaken;  // a branch of this conditional was taken
            bool bOuter;  // the enclosing region is active
        };
        // One entry per open #if. For "#if 0, #elif 1, #else" the entry starts with bActive and
        // bTaken false, #elif sets both, and #else then finds bTaken set and switches its own
        // lines off.
        std::vector<Cond> kStack;
        // The innermost entry is enough: an entry can become active only when the region around it
        // was active, so the outer ones need no look.
        auto Active = [&] { return kStack.empty() || kStack.back().bActive; };
        std::istringstream kLines(kText);
        std::string kLine;
        int iLine = 0;
        bool bOk = true;
        while (std::getline(kLines, kLine))
        {
            ++iLine;
            // Lines continued with a backslash join the next one (kept as empty lines to hold numbering).
            int iJoined = 0;
            // A line of three physical parts becomes one joined line and iJoined 2. Two empty
            // lines follow it in the output, so the line after it keeps its number. A backslash on
            // the last line of the text has nothing to join and stays.
            while (!kLine.empty() && kLine.back() == '\\')
            {
                std::string kNext;
                if (!std::getline(kLines, kNext))
                    break;
                kLine.pop_back();
                kLine += kNext;
                ++iJoined;
            }
            std::string kT = Trim(kLine);
            if (kT.empty() || kT[0] != '#')
            {
                // A line in a branch that is switched off is emptied but keeps its newline, or
                // later messages would name the wrong line.
                kOut += Active() ? kLine : std::string();
                kOut += "\n";
                kOut.append(iJoined, '\n');
                iLine += iJoined;
                continue;
            }
            // Splits "#  ifdef NAME" into "ifdef" and "NAME". Blanks after the # are skipped, and
            // the directive ends at the first character that isn't a letter, so #include"a.fxh"
            // needs no blank before the quote.
            std::string kDir, kRest;
            {
                size_t p = 1;
                while (p < kT.size() && (kT[p] == ' ' || kT[p] == '\t'))
                    ++p;
                size_t q = p;
                while (q < kT.size() && std::isalpha(static_cast<unsigned char>(kT[q])))
                    ++q;
                kDir = kT.substr(p, q - p);
                kRest = Trim(kT.substr(q));
            }
            // Set for directives that the HLSL compiler must see as well. The others leave an
            // empty line behind.
            bool bKeepLine = false;
            // The conditional directives are handled before the test for a switched-off region.
            // Inside such a region they must still push and pop, or the #endif of a nested #if
            // would close the outer one.
            if (kDir == "ifdef" || kDir == "ifndef")
            {
                // Ident takes the leading name alone, so a comment after the name doesn't matter.
                bool bDefined = m_kMacros.count(Ident(kRest)) != 0;
                bool bOn = Active() && (kDir == "ifdef" ? bDefined : !bDefined);
                kStack.push_back({bOn, bOn, Active()});
            }
            else if (kDir == "if")
            {
                // The expression isn't evaluated in a region that is already off. The entry is
                // pushed all the same, to pair with its #endif.
                bool bOn = Active() && Evaluate(kRest) != 0;
                kStack.push_back({bOn, bOn, Active()});
            }
            else if (kDir == "elif" || kDir == "else")
            {
                if (kStack.empty())
                {
                    Error(kFile, iLine, "#" + kDir + " without #if");
                    bOk = false;
                }
                else
                {
                    Cond& k = kStack.back();
                    // A branch is taken only if the enclosing region is active and no earlier
                    // branch was taken. The order of the tests also means that an #elif after a
                    // taken branch isn't evaluated.
                    bool bOn = k.bOuter && !k.bTaken && (kDir == "else" || Evaluate(kRest) != 0);
                    k.bActive = bOn;
                    k.bTaken = k.bTaken || bOn;
                }
            }
            else if (kDir == "endif")
            {
                if (kStack.empty())
                {
                    Error(kFile, iLine, "#endif without #if");
                    bOk = false;
                }
                else
                    kStack.pop_back();
            }
            else if (!Active())
            {
            }
            else if (kDir == "define")
            {
                // For "#define N 4" the name is N and the value 4. For "#define F(x) x" the name
                // is F and the value starts with the parenthesis, by which the Tokenizer later
                // knows not to substitute it.
                std::string kName = Ident(kRest);
                std::string kValue = Trim(kRest.substr(kName.size()));
                if (kName.empty())
                {
                    Error(kFile, iLine, "#define without a name");
                    bOk = false;
                }
                else
                    m_kMacros[kName] = kValue;
                // The line stays in the text because macros aren't expanded here; the HLSL
                // compiler expands them in the shader code from these same lines.
                bKeepLine = true;
            }
            else if (kDir == "undef")
            {
                m_kMacros.erase(Ident(kRest));
                // Kept for the same reason as #define: the compiler's macro table has to follow
                // this one.
                bKeepLine = true;
            }
            else if (kDir == "include")
            {
                std::string kName;
                // Accepts "name" and <name>. Without the matching closing mark kName stays empty
                // and is reported below.
                if (kRest.size() >= 2 && (kRest[0] == '"' || kRest[0] == '<'))
                {
                    size_t e = kRest.find(kRest[0] == '"' ? '"' : '>', 1);
                    if (e != std::string::npos)
                        kName = kRest.substr(1, e - 1);
                }
                std::string kIncluded;
                // The depth test comes before Open, so a file that includes itself ends with an
                // error after kMaxIncludeDepth levels instead of recursing without end.
                if (kName.empty())
                {
                    Error(kFile, iLine, "#include needs a file name");
                    bOk = false;
                }
                else if (iDepth >= kMaxIncludeDepth)
                {
                    Error(kFile, iLine, "includes nest too deep");
                    bOk = false;
                }
                else if (!Open(kName, kRest[0] == '"', kIncluded))
                {
                    Error(kFile, iLine, "cannot open include file '" + kName + "'");
                    bOk = false;
                }
                else
                {
                    // File stands first in the expression so that the include is read, and its
                    // errors collected, even when an earlier line has already failed.
                    bOk = File(kIncluded, kName, iDepth + 1, kOut) && bOk;
                    kOut += "#line " + std::to_string(iLine + 1) + " \"" + kFile + "\"\n";
                    continue;
                }
            }
            else if (kDir == "error")
            {
                // Only an #error in an active region gets this far. Scanning goes on, so later
                // errors are reported too.
                Error(kFile, iLine, "#error " + kRest);
                bOk = false;
            }
            else
                bKeepLine = true; // #pragma, #line and the like pass to the compiler
            kOut += bKeepLine ? kLine : std::string();
            kOut += "\n";
            kOut.append(iJoined, '\n');
            iLine += iJoined;
        }
        if (!kStack.empty())
        {
            // The position is the last line read, as the stack doesn't record where each #if
            // began.
            Error(kFile, iLine, "#if without #endif");
            bOk = false;
        }
        return bOk;
    }

    // Fetches an include's text. A caller's include handler takes precedence and the disk isn't
    // tried after it; without one, files are read only if bFileIncludes is set. bLocal matters to
    // the handler alone.
    bool Open(const std::string& kName, bool bLocal, std::string& kText)
    {
        if (m_kIn.pkInclude)
        {
            LPCVOID pvData = nullptr;
            UINT uiBytes = 0;
            // Anything but S_OK counts as failure, other success codes included, and so does a
            // null data pointer.
            if (m_kIn.pkInclude->Open(bLocal ? D3DXINC_LOCAL : D3DXINC_SYSTEM, kName.c_str(), nullptr, &pvData,
                                      &uiBytes) != S_OK ||
                !pvData)
                return false;
            // The text must be copied before Close, which gives the handler its buffer back.
            kText.assign(static_cast<const char*>(pvData), uiBytes);
            m_kIn.pkInclude->Close(pvData);
            return true;
        }
        // Names that are empty, contain ".." or begin with a slash are refused and reported as
        // files that can't be opened.
        if (!m_kIn.bFileIncludes || kName.find("..") != std::string::npos || kName.empty() || kName[0] == '/')
            return false;
        // The folder is that of the effect file at each depth, so an include inside an include is
        // also looked up there and not beside the file that names it.
        std::string kPath = m_kIn.kFolder.empty() ? kName : m_kIn.kFolder + "/" + kName;
        std::replace(kPath.begin(), kPath.end(), '\\', '/');
        std::ifstream kFileIn(kPath, std::ios::binary);
        if (!kFileIn)
            return false;
        std::ostringstream kAll;
        kAll << kFileIn.rdbuf();
        kText = kAll.str();
        // The size is checked after reading; a file above the limit gets the same "cannot open"
        // message as one that doesn't exist.
        return kText.size() <= kMaxIncludeBytes;
    }

    // Answers the leading run of letters, digits and underscores, which may be empty. A digit may
    // come first, and Unary relies on that to read numbers such as 0x10 with the same call.
    static std::string Ident(const std::string& k)
    {
        size_t e = 0;
        while (e < k.size() && (std::isalnum(static_cast<unsigned char>(k[e])) || k[e] == '_'))
            ++e;
        return k.substr(0, e);
    }

    // #if expressions: integers, defined(X), macros (undefined ones are 0), ! && || == != < > <= >= + - ( ).
    long Evaluate(const std::string& kExpr)
    {
        // Evaluation is a recursive descent over m_kExpr with m_stPos as its cursor, from the
        // loosest binding to the tightest: Or, And, Compare, Sum, Unary. These members are reset
        // here for each expression. Text left over after a complete expression is ignored.
        m_kExpr = kExpr;
        m_stPos = 0;
        m_iDepth = 0;
        return Or();
    }
    void Skip()
    {
        while (m_stPos < m_kExpr.size() && std::isspace(static_cast<unsigned char>(m_kExpr[m_stPos])))
            ++m_stPos;
    }
    // Moves past pc if it comes next after blanks, else leaves the cursor behind the blanks.
    // m_stPos stays at or below the expression's length, which compare needs, as it throws beyond
    // that.
    bool Eat(const char* pc)
    {
        Skip();
        size_t n = std::strlen(pc);
        if (m_kExpr.compare(m_stPos, n, pc) == 0)
        {
            m_stPos += n;
            return true;
        }
        return false;
    }
    long Or()
    {
        long l = And();
        // The right side is called first so that it is read even when l already decides the
        // result. With "l || And()" the text of "1 || 0" after the bars would stay unread and
        // confuse the callers.
        while (Eat("||"))
            l = (And() != 0) || l;
        return l;
    }
    long And()
    {
        long l = Compare();
        // As in Or, the right operand comes first so that its text is consumed even when l is 0.
        while (Eat("&&"))
            l = (Compare() != 0) && l;
        return l;
    }
    long Compare()
    {
        // Comparisons group from the left and give 0 or 1: "3 > 2 > 1" becomes 1 > 1, which is 0.
        long l = Sum();
        for (;;)
        {
            // The two-character operators are tried before < and >, because Eat("<") would also
            // match the start of "<=" and leave the equals sign behind.
            if (Eat("=="))
                l = l == Sum();
            else if (Eat("!="))
                l = l != Sum();
            else if (Eat("<="))
                l = l <= Sum();
            else if (Eat(">="))
                l = l >= Sum();
            else if (Eat("<"))
                l = l < Sum();
            else if (Eat(">"))
                l = l > Sum();
            else
                return l;
        }
    }
    long Sum()
    {
        long l = Unary();
        for (;;)
        {
            // The sum is made in unsigned long, where overflow wraps; in long it would be
            // undefined.
            if (Eat("+"))
                l = static_cast<long>(static_cast<unsigned long>(l) + static_cast<unsigned long>(Unary()));
            else if (Eat("-"))
                l = static_cast<long>(static_cast<unsigned long>(l) - static_cast<unsigned long>(Unary()));
            else
                return l;
        }
    }
    // Reads one operand: a sign or negation before another operand, a parenthesised expression,
    // defined, a number or a macro. Text that fits none of these counts as 0.
    long Unary()
    {
        // Moving the cursor to the end makes each Eat above fail, so the nested calls unwind at
        // once. The counter stays raised on this path, which does no harm because Evaluate resets
        // it.
        if (++m_iDepth > 64) // hostile nesting ends the expression
        {
            m_stPos = m_kExpr.size();
            return 0;
        }
        long l = 0;
        if (Eat("!"))
            l = !Unary();
        else if (Eat("-"))
            l = static_cast<long>(0ul - static_cast<unsigned long>(Unary()));
        else if (Eat("("))
        {
            l = Or();
            Eat(")");
        }
        else
        {
            Skip();
            // Names and numbers are both cut by Ident; the first character tells them apart
            // further down.
            std::string kId = Ident(m_kExpr.substr(m_stPos));
            m_stPos += kId.size();
            if (kId == "defined")
            {
                // Both "defined(X)" and "defined X" are accepted, and the closing parenthesis is
                // looked for only after an opening one.
                bool bParen = Eat("(");
                Skip();
                std::string kName = Ident(m_kExpr.substr(m_stPos));
                m_stPos += kName.size();
                if (bParen)
                    Eat(")");
                l = m_kMacros.count(kName) != 0;
            }
            else if (!kId.empty() && std::isdigit(static_cast<unsigned char>(kId[0])))
                l = std::strtol(kId.c_str(), nullptr, 0);
            else if (!kId.empty())
            {
                auto it = m_kMacros.find(kId);
                // A macro counts by the number its value begins with, so after "#define LEVEL 3"
                // the test "LEVEL >= 2" compares 3 with 2. The value isn't evaluated as an
                // expression of its own.
                l = it == m_kMacros.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 0);
            }
            else if (m_stPos < m_kExpr.size())
                ++m_stPos;
        }
        --m_iDepth;
        return l;
    }

    // The caller's input, held by reference for the whole run.
    const FxSourceInput& m_kIn;
    std::string& m_kErrors;
    std::map<std::string, std::string> m_kMacros;
    // Expression, cursor and nesting depth of the #if being evaluated. They belong to one Evaluate
    // call at a time.
    std::string m_kExpr;
    size_t m_stPos = 0;
    int m_iDepth = 0;

public:
    // The table as it stands after Run, for the Tokenizer.
    const std::map<std::string, std::string>& Macros() const { return m_kMacros; }
};

// ---- Tokens ---------------------------------------------------------------------------------------------------

struct Token
{
    // kEnd marks the single token after the last real one, which the Parser uses as a sentinel. A
    // punctuation token is one character long, so "<=" arrives as two tokens.
    enum Kind
    {
        kIdent,
        kNumber,
        kString,
        kPunct,
        kEnd
    } eKind = kEnd;
    // The text may differ from the source between stBegin and stEnd: a macro's value may stand in
    // for its name, and strings lose their quotes.
    std::string kText;
    // Offsets into the preprocessed text, end exclusive. The Parser cuts and blanks source text by
    // them, so they describe what was written even when kText was replaced.
    size_t stBegin = 0;
    size_t stEnd = 0;
    int iLine = 0;
    // Index into the list of file names that Run collects.
    int iFile = 0;
};

// Cuts the preprocessed text into tokens, dropping blanks, comments and directive lines while it
// follows #line markers. The result always ends with a kEnd token, so the vector is never empty,
// and the Parser depends on that. kFiles must come in with the main file's name at index 0, which
// tokens carry until a marker names another file.
class Tokenizer
{
public:
    static void Run(const std::string& kText, const std::map<std::string, std::string>& kMacros,
                    std::vector<Token>& kOut, std::vector<std::string>& kFiles)
    {
        size_t p = 0;
        int iLine = 1;
        int iFile = 0;
        // True until something other than a blank is met on the line; a # counts as a directive
        // only there.
        bool bLineStart = true;
        auto Add = [&](Token::Kind e, size_t b, size_t e2)
        {
            Token k;
            k.eKind = e;
            k.kText = kText.substr(b, e2 - b);
            k.stBegin = b;
            k.stEnd = e2;
            k.iLine = iLine;
            k.iFile = iFile;
            if (e == Token::kIdent)
            {
                // Object-like macros with a single-token value stand for that value in effect constructs.
                auto it = kMacros.find(k.kText);
                // With "#define COUNT 8" the name COUNT becomes the number 8, so "float a[COUNT]"
                // parses. Values with blanks or parentheses are left alone, as they are more than
                // one token or belong to a function-like macro.
                if (it != kMacros.end() && !it->second.empty() &&
                    it->second.find_first_of(" \t()") == std::string::npos)
                {
                    k.kText = it->second;
                    // The kind follows the new text, or the Parser wouldn't take the value as a
                    // number.
                    if (std::isdigit(static_cast<unsigned char>(k.kText[0])) || k.kText[0] == '.')
                        k.eKind = Token::kNumber;
                }
            }
            kOut.push_back(std::move(k));
        };
        while (p < kText.size())
        {
            char c = kText[p];
            if (c == '\n')
            {
                ++iLine;
                ++p;
                bLineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++p;
                continue;
            }
            if (c == '#' && bLineStart)
            {
                size_t e = kText.find('\n', p);
                if (e == std::string::npos)
                    e = kText.size();
                std::string kLine = kText.substr(p, e - p);
                int iNew = 0;
                char acName[512] = {};
                // A result of 1 is a marker with a number but no file name, which leaves the
                // current file as it is. The width of 511 leaves room for the terminating zero in
                // acName.
                if (std::sscanf(kLine.c_str(), "#line %d \"%511[^\"]\"", &iNew, acName) >= 1)
                {
                    iLine = iNew - 1;
                    if (acName[0])
                    {
                        auto it = std::find(kFiles.begin(), kFiles.end(), acName);
                        // The index is taken before push_back, which may invalidate the iterator.
                        // For a new name it equals the old size, the slot the push then fills.
                        iFile = static_cast<int>(it - kFiles.begin());
                        if (it == kFiles.end())
                            kFiles.push_back(acName);
                    }
                }
                // Stops on the newline, not behind it, so that the main loop counts it.
                p = e;
                continue;
            }
            bLineStart = false;
            if (c == '/' && p + 1 < kText.size() && kText[p + 1] == '/')
            {
                while (p < kText.size() && kText[p] != '\n')
                    ++p;
                continue;
            }
            if (c == '/' && p + 1 < kText.size() && kText[p + 1] == '*')
            {
                p += 2;
                while (p + 1 < kText.size() && !(kText[p] == '*' && kText[p + 1] == '/'))
                {
                    // Newlines inside a comment still count, or tokens after it would carry line
                    // numbers that are too small.
                    if (kText[p] == '\n')
                        ++iLine;
                    ++p;
                }
                // An unterminated comment runs to the end of the text; min keeps the cursor within
                // it.
                p = std::min(kText.size(), p + 2);
                continue;
            }
            size_t b = p;
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            {
                while (p < kText.size() && (std::isalnum(static_cast<unsigned char>(kText[p])) || kText[p] == '_'))
                    ++p;
                Add(Token::kIdent, b, p);
            }
            else if (std::isdigit(static_cast<unsigned char>(c)) ||
                     (c == '.' && p + 1 < kText.size() && std::isdigit(static_cast<unsigned char>(kText[p + 1]))))
            {
                // Suffixes and hex digits are part of the token, and a sign directly after e or E
                // too, so "1.5e-3f" is one number. Elsewhere a minus is punctuation of its own.
                while (p < kText.size() &&
                       (std::isalnum(static_cast<unsigned char>(kText[p])) || kText[p] == '.' ||
                        ((kText[p] == '-' || kText[p] == '+') && (kText[p - 1] == 'e' || kText[p - 1] == 'E'))))
                    ++p;
                Add(Token::kNumber, b, p);
            }
            else if (c == '"')
            {
                ++p;
                while (p < kText.size() && kText[p] != '"' && kText[p] != '\n')
                    ++p;
                Token k;
                Add(Token::kString, b, std::min(kText.size(), p + 1));
                // The span set by Add includes the quotes, but the text doesn't. Setting it after
                // Add also undoes nothing, since macros are looked up for identifiers alone.
                kOut.back().kText = kText.substr(b + 1, p - b - 1);
                p = std::min(kText.size(), p + 1);
            }
            else
            {
                ++p;
                Add(Token::kPunct, b, p);
            }
        }
        // The sentinel has an empty span at the end of the text and the last line number, which is
        // where errors about missing text are reported.
        Token kEnd;
        kEnd.stBegin = kEnd.stEnd = kText.size();
        kEnd.iLine = iLine;
        kEnd.iFile = iFile;
        kOut.push_back(kEnd);
    }
};

// ---- State names and values -------------------------------------------------------------------------------

enum ValueSet
{
    // kNumeric and kFloat have no names of their own in kValueNames, so such states take numbers,
    // parameters or TRUE and FALSE. kFloat also makes StateValue store the bits of a FLOAT.
    kNumeric,
    kBool,
    kBlend,
    kBlendOp,
    kCmp,
    kCull,
    kFill,
    kStencilOp,
    kFilter,
    kAddress,
    kFloat,
};

// Ties a state's name in effect text to its Direct3D number and to the set of value names it
// accepts.
struct StateName
{
    const char* pcName;
    uint32_t uiId;
    ValueSet eValues;
};

// Names are in upper case because FindState compares them with an upper-cased name; an entry with
// small letters would not be found. A state missing here makes the pass fail as unknown.
const StateName kRenderStates[] = {
    {"ZENABLE", D3DRS_ZENABLE, kBool},
    {"FILLMODE", D3DRS_FILLMODE, kFill},
    {"SHADEMODE", D3DRS_SHADEMODE, kNumeric},
    {"ZWRITEENABLE", D3DRS_ZWRITEENABLE, kBool},
    {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE, kBool},
    {"LASTPIXEL", D3DRS_LASTPIXEL, kBool},
    {"SRCBLEND", D3DRS_SRCBLEND, kBlend},
    {"DESTBLEND", D3DRS_DESTBLEND, kBlend},
    {"CULLMODE", D3DRS_CULLMODE, kCull},
    {"ZFUNC", D3DRS_ZFUNC, kCmp},
    {"ALPHAREF", D3DRS_ALPHAREF, kNumeric},
    {"ALPHAFUNC", D3DRS_ALPHAFUNC, kCmp},
    {"DITHERENABLE", D3DRS_DITHERENABLE, kBool},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE, kBool},
    {"FOGENABLE", D3DRS_FOGENABLE, kBool},
    {"SPECULARENABLE", D3DRS_SPECULARENABLE, kBool},
    {"FOGCOLOR", D3DRS_FOGCOLOR, kNumeric},
    {"FOGSTART", D3DRS_FOGSTART, kFloat},
    {"FOGEND", D3DRS_FOGEND, kFloat},
    {"FOGDENSITY", D3DRS_FOGDENSITY, kFloat},
    {"STENCILENABLE", D3DRS_STENCILENABLE, kBool},
    {"STENCILFAIL", D3DRS_STENCILFAIL, kStencilOp},
    {"STENCILZFAIL", D3DRS_STENCILZFAIL, kStencilOp},
    {"STENCILPASS", D3DRS_STENCILPASS, kStencilOp},
    {"STENCILFUNC", D3DRS_STENCILFUNC, kCmp},
    {"STENCILREF", D3DRS_STENCILREF, kNumeric},
    {"STENCILMASK", D3DRS_STENCILMASK, kNumeric},
    {"STENCILWRITEMASK", D3DRS_STENCILWRITEMASK, kNumeric},
    {"TEXTUREFACTOR", D3DRS_TEXTUREFACTOR, kNumeric},
    {"CLIPPING", D3DRS_CLIPPING, kBool},
    {"LIGHTING", D3DRS_LIGHTING, kBool},
    {"AMBIENT", D3DRS_AMBIENT, kNumeric},
    {"COLORVERTEX", D3DRS_COLORVERTEX, kBool},
    {"NORMALIZENORMALS", D3DRS_NORMALIZENORMALS, kBool},
    {"POINTSIZE", D3DRS_POINTSIZE, kFloat},
    {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE, kNumeric},
    {"BLENDOP", D3DRS_BLENDOP, kBlendOp},
    {"SCISSORTESTENABLE", D3DRS_SCISSORTESTENABLE, kBool},
    {"SLOPESCALEDEPTHBIAS", D3DRS_SLOPESCALEDEPTHBIAS, kFloat},
    {"DEPTHBIAS", D3DRS_DEPTHBIAS, kFloat},
    {"TWOSIDEDSTENCILMODE", D3DRS_TWOSIDEDSTENCILMODE, kBool},
    {"SRGBWRITEENABLE", D3DRS_SRGBWRITEENABLE, kBool},
    {"SEPARATEALPHABLENDENABLE", D3DRS_SEPARATEALPHABLENDENABLE, kBool},
    {"SRCBLENDALPHA", D3DRS_SRCBLENDALPHA, kBlend},
    {"DESTBLENDALPHA", D3DRS_DESTBLENDALPHA, kBlend},
    {"BLENDOPALPHA", D3DRS_BLENDOPALPHA, kBlendOp},
};

// Used in two places: inside sampler_state blocks and for indexed assignments in a pass. Texture
// isn't listed, as SamplerState handles it by itself.
const StateName kSamplerStates[] = {
    {"ADDRESSU", D3DSAMP_ADDRESSU, kAddress},       {"ADDRESSV", D3DSAMP_ADDRESSV, kAddress},
    {"ADDRESSW", D3DSAMP_ADDRESSW, kAddress},       {"BORDERCOLOR", D3DSAMP_BORDERCOLOR, kNumeric},
    {"MAGFILTER", D3DSAMP_MAGFILTER, kFilter},      {"MINFILTER", D3DSAMP_MINFILTER, kFilter},
    {"MIPFILTER", D3DSAMP_MIPFILTER, kFilter},      {"MIPMAPLODBIAS", D3DSAMP_MIPMAPLODBIAS, kFloat},
    {"MAXMIPLEVEL", D3DSAMP_MAXMIPLEVEL, kNumeric}, {"MAXANISOTROPY", D3DSAMP_MAXANISOTROPY, kNumeric},
    {"SRGBTEXTURE", D3DSAMP_SRGBTEXTURE, kBool},
};

// The set is part of the key because one word can mean different numbers: NONE is 1 as a cull mode
// and 0 as a filter.
struct ValueName
{
    ValueSet eSet;
    const char* pcName;
    DWORD uiValue;
};

// Names are upper case for the same reason as the state names. A name may repeat across sets but
// should be unique within one, since StateValue takes the first match.
const ValueName kValueNames[] = {
    {kBool, "TRUE", 1},
    {kBool, "FALSE", 0},
    {kBlend, "ZERO", D3DBLEND_ZERO},
    {kBlend, "ONE", D3DBLEND_ONE},
    {kBlend, "SRCCOLOR", D3DBLEND_SRCCOLOR},
    {kBlend, "INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
    {kBlend, "SRCALPHA", D3DBLEND_SRCALPHA},
    {kBlend, "INVSRCALPHA", D3DBLEND_INVSRCALPHA},
    {kBlend, "DESTALPHA", D3DBLEND_DESTALPHA},
    {kBlend, "INVDESTALPHA", D3DBLEND_INVDESTALPHA},
    {kBlend, "DESTCOLOR", D3DBLEND_DESTCOLOR},
    {kBlend, "INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
    {kBlend, "SRCALPHASAT", D3DBLEND_SRCALPHASAT},
    {kBlend, "BLENDFACTOR", D3DBLEND_BLENDFACTOR},
    {kBlend, "INVBLENDFACTOR", D3DBLEND_INVBLENDFACTOR},
    {kBlendOp, "ADD", D3DBLENDOP_ADD},
    {kBlendOp, "SUBTRACT", D3DBLENDOP_SUBTRACT},
    {kBlendOp, "REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
    {kBlendOp, "MIN", D3DBLENDOP_MIN},
    {kBlendOp, "MAX", D3DBLENDOP_MAX},
    {kCmp, "NEVER", D3DCMP_NEVER},
    {kCmp, "LESS", D3DCMP_LESS},
    {kCmp, "EQUAL", D3DCMP_EQUAL},
    {kCmp, "LESSEQUAL", D3DCMP_LESSEQUAL},
    {kCmp, "GREATER", D3DCMP_GREATER},
    {kCmp, "NOTEQUAL", D3DCMP_NOTEQUAL},
    {kCmp, "GREATEREQUAL", D3DCMP_GREATEREQUAL},
    {kCmp, "ALWAYS", D3DCMP_ALWAYS},
    {kCull, "NONE", D3DCULL_NONE},
    {kCull, "CW", D3DCULL_CW},
    {kCull, "CCW", D3DCULL_CCW},
    {kFill, "POINT", 1},
    {kFill, "WIREFRAME", 2},
    {kFill, "SOLID", 3},
    {kStencilOp, "KEEP", D3DSTENCILOP_KEEP},
    {kStencilOp, "ZERO", D3DSTENCILOP_ZERO},
    {kStencilOp, "REPLACE", D3DSTENCILOP_REPLACE},
    {kStencilOp, "INCRSAT", D3DSTENCILOP_INCRSAT},
    {kStencilOp, "DECRSAT", D3DSTENCILOP_DECRSAT},
    {kStencilOp, "INVERT", D3DSTENCILOP_INVERT},
    {kStencilOp, "INCR", D3DSTENCILOP_INCR},
    {kStencilOp, "DECR", D3DSTENCILOP_DECR},
    {kFilter, "NONE", D3DTEXF_NONE},
    {kFilter, "POINT", D3DTEXF_POINT},
    {kFilter, "LINEAR", D3DTEXF_LINEAR},
    {kFilter, "ANISOTROPIC", D3DTEXF_ANISOTROPIC},
    {kAddress, "WRAP", D3DTADDRESS_WRAP},
    {kAddress, "MIRROR", D3DTADDRESS_MIRROR},
    {kAddress, "CLAMP", D3DTADDRESS_CLAMP},
    {kAddress, "BORDER", D3DTADDRESS_BORDER},
    {kAddress, "MIRRORONCE", D3DTADDRESS_MIRRORONCE},
};

// A linear search that ignores case, so "AlphaBlendEnable" matches ALPHABLENDENABLE. Answers null
// for an unknown name, which the callers report.
const StateName* FindState(const StateName* pkBegin, const StateName* pkEnd, const std::string& kName)
{
    std::string kU = Upper(kName);
    for (const StateName* pk = pkBegin; pk != pkEnd; ++pk)
        if (kU == pk->pcName)
            return pk;
    return nullptr;
}

// ---- Types -------------------------------------------------------------------------------------------------

struct TypeInfo
{
    // The defaults describe a 1 x 1 value of type void, which isn't numeric. A type that TypeOf
    // knows nothing about therefore gets no values.
    D3DXPARAMETER_CLASS eClass = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE eType = D3DXPT_VOID;
    UINT uiRows = 1;
    UINT uiColumns = 1;
};

// Translates a type name into class, type and size, and answers false for struct names and others
// it doesn't know. Names are compared with their case. k may already be partly changed when the
// answer is false, so callers must not use it as a valid type then.
bool TypeOf(const std::string& kName, TypeInfo& k)
{
    static const std::pair<const char*, D3DXPARAMETER_TYPE> kObjects[] = {
        {"texture", D3DXPT_TEXTURE},           {"texture1D", D3DXPT_TEXTURE1D},     {"texture2D", D3DXPT_TEXTURE2D},
        {"texture3D", D3DXPT_TEXTURE3D},       {"textureCUBE", D3DXPT_TEXTURECUBE}, {"sampler", D3DXPT_SAMPLER},
        {"sampler1D", D3DXPT_SAMPLER1D},       {"sampler2D", D3DXPT_SAMPLER2D},     {"sampler3D", D3DXPT_SAMPLER3D},
        {"samplerCUBE", D3DXPT_SAMPLERCUBE},   {"string", D3DXPT_STRING},           {"pixelshader", D3DXPT_PIXELSHADER},
        {"vertexshader", D3DXPT_VERTEXSHADER}, {"Texture", D3DXPT_TEXTURE},
    };
    for (const auto& kO : kObjects)
        if (kName == kO.first)
        {
            k.eClass = D3DXPC_OBJECT;
            k.eType = kO.second;
            return true;
        }
    if (kName == "matrix")
    {
        k = {D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4};
        return true;
    }
    if (kName == "vector")
    {
        k = {D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4};
        return true;
    }
    static const std::pair<const char*, D3DXPARAMETER_TYPE> kScalars[] = {
        {"float", D3DXPT_FLOAT}, {"half", D3DXPT_FLOAT}, {"double", D3DXPT_FLOAT}, {"int", D3DXPT_INT},
        {"uint", D3DXPT_INT},    {"dword", D3DXPT_INT},  {"DWORD", D3DXPT_INT},    {"bool", D3DXPT_BOOL},
    };
    for (const auto& kS : kScalars)
    {
        // The scalar name is matched as a prefix and what follows gives the shape: nothing for a
        // scalar, "3" for a vector of 1 row and 3 columns, "4x3" for a matrix of 4 rows and 3
        // columns. No name in the table is a prefix of another, so the first match is the only
        // one.
        size_t n = std::strlen(kS.first);
        if (kName.compare(0, n, kS.first) != 0)
            continue;
        std::string kRest = kName.substr(n);
        // half and double are held as FLOAT, and uint and dword as INT.
        k.eType = kS.second;
        if (kRest.empty())
        {
            k.eClass = D3DXPC_SCALAR;
            return true;
        }
        if (kRest.size() == 1 && kRest[0] >= '1' && kRest[0] <= '4')
        {
            k.eClass = D3DXPC_VECTOR;
            k.uiColumns = static_cast<UINT>(kRest[0] - '0');
            return true;
        }
        // Matrices start as column-major; Declaration changes the class when row_major was
        // written.
        if (kRest.size() == 3 && kRest[1] == 'x' && kRest[0] >= '1' && kRest[0] <= '4' && kRest[2] >= '1' &&
            kRest[2] <= '4')
        {
            k.eClass = D3DXPC_MATRIX_COLUMNS;
            k.uiRows = static_cast<UINT>(kRest[0] - '0');
            k.uiColumns = static_cast<UINT>(kRest[2] - '0');
            return true;
        }
        // The prefix matched but the rest isn't a shape, as in "float5" or a type named
        // "integrator".
        return false;
    }
    return false;
}

// Turns a parsed number into the 32 bits kValue holds: 1.0 becomes 0x3F800000 as FLOAT, 1 as BOOL
// and 1 as INT. Fractions are cut off for INT, so 2.9 gives 2.
DWORD ScalarBits(D3DXPARAMETER_TYPE eType, double d)
{
    if (eType == D3DXPT_FLOAT)
    {
        float f = static_cast<float>(d);
        DWORD u;
        // memcpy copies the bit pattern without breaking the aliasing rules.
        std::memcpy(&u, &f, 4);
        return u;
    }
    if (eType == D3DXPT_BOOL)
        return d != 0.0 ? 1 : 0;
    // Casting a double that doesn't fit in int32_t is undefined, so such values become 0. The test
    // is written with a negation so that NaN, which fails each comparison, is caught as well.
    if (!(d > -2147483648.0 && d < 2147483648.0))
        return 0;
    return static_cast<DWORD>(static_cast<int32_t>(d));
}

// ---- Parser ---------------------------------------------------------------------------------------------------

struct Function
{
    // The range starts at the opening parenthesis of the parameter list and ends after the closing
    // brace. SourceFor scans it for the names the function uses.
    size_t stFirstToken = 0; // the tokens of the parameters and the body
    size_t stEndToken = 0;
    // Offsets of the whole definition, return type included, so that an unused function can be
    // blanked out.
    size_t stTextBegin = 0; // the definition's text
    size_t stTextEnd = 0;
    std::string kReturn;
    std::string kSemantic;
    // Kept as source text, semantics included, because a wrapper entry point repeats these
    // declarations word for word.
    std::vector<std::string> kParams; // each parameter's declaration text
};

// Reads the tokens in one forward pass with m_i as cursor, stores parameters and techniques in
// m_kOut, and records functions and global declarations by their text offsets. Shaders wait in
// m_kPending until the text has been read to its end. m_bOk turns false at the first error, on
// which the loops stop. The token vector must not change meanwhile, as references and pointers
// into it are kept.
class Parser
{
public:
    Parser(const FxSourceInput& kIn, std::string& kText, std::vector<Token>& kTokens, std::vector<std::string>& kFiles,
           FxEffectData& kOut, std::string& kErrors)
        : m_kIn(kIn), m_kText(kText), m_kHlsl(kText), m_kT(kTokens), m_kFiles(kFiles), m_kOut(kOut), m_kErrors(kErrors)
    {
    }

    bool Run()
    {
        // Brackets pair up and nest before anything reaches the HLSL front end, which does not survive some
        // unpaired ones.
        std::vector<const Token*> kOpen;
        // Round, square and curly brackets are checked here. Angle brackets aren't, since < and >
        // are also comparison operators in shader code.
        for (const Token& k : m_kT)
        {
            if (k.eKind != Token::kPunct)
                continue;
            const char c = k.kText[0];
            if (c == '(' || c == '[' || c == '{')
                kOpen.push_back(&k);
            else if (c == ')' || c == ']' || c == '}')
            {
                const char cWanted = c == ')' ? '(' : c == ']' ? '[' : '{';
                if (kOpen.empty() || kOpen.back()->kText[0] != cWanted)
                {
                    Error(k, std::string("unpaired '") + c + "'");
                    return false;
                }
                kOpen.pop_back();
            }
        }
        if (!kOpen.empty())
        {
            // Named after the outermost construct left open: a technique, or the bracket and its line.
            const size_t stAt = static_cast<size_t>(kOpen.front() - m_kT.data());
            std::string kWhat = "'" + kOpen.front()->kText + "' of line " + std::to_string(kOpen.front()->iLine);
            // Looks at up to three tokens before the bracket. For "technique T0 {" the bracket is
            // token 2, the scan finds the keyword at token 0, and the message names technique
            // 'T0'. If there is no keyword that close, the bracket and its line are named.
            for (size_t st = stAt >= 3 ? stAt - 3 : 0; st < stAt; ++st)
                if (m_kT[st].kText == "technique" || m_kT[st].kText == "technique9")
                    kWhat =
                        "technique '" +
                        (st + 1 < stAt && m_kT[st + 1].eKind == Token::kIdent ? m_kT[st + 1].kText : std::string()) +
                        "'";
            Error(m_kT.back(), kWhat + " is not terminated");
            return false;
        }
        // The branches each consume at least one token, so the loop ends at the sentinel or at the
        // first error.
        while (Peek().eKind != Token::kEnd && m_bOk)
        {
            const Token& k = Peek();
            if (k.kText == "technique" || k.kText == "technique9")
                Technique();
            else if (k.kText == "struct")
                SkipStruct();
            else if (k.kText == "typedef")
                SkipPast(";");
            else if (k.kText == ";")
                ++m_i;
            else
                Declaration();
        }
        // Compiling has to wait for the end of the text: until then effect constructs are still
        // left in m_kHlsl and the list of globals isn't complete.
        if (m_bOk)
            CompileShaders();
        return m_bOk;
    }

private:
    // A shader assignment that waits to be compiled: either assembler text or a profile with a
    // function and its literal arguments.
    struct PendingShader
    {
        // Points into an FxPass that a unique_ptr owns, so the address stays good when the pass
        // moves into its technique and the technique into the output.
        FxShader* pkShader;
        bool bPixel;
        std::string kProfile, kFunction, kPassName;
        std::vector<std::string> kArgs;
        std::string kAsm;
        bool bAsm = false;
        // A copy of the state's token, so that an error found later still names the line of the
        // assignment.
        Token kAt;
    };

    // Looking beyond the end gives the sentinel, so callers need no range check.
    const Token& Peek(size_t n = 0) const { return m_kT[std::min(m_i + n, m_kT.size() - 1)]; }
    // The cursor stops on the sentinel and doesn't go past it, so repeated calls at the end keep
    // answering kEnd. Loops must test for kEnd themselves.
    const Token& Next()
    {
        const Token& k = Peek();
        if (m_i + 1 < m_kT.size())
            ++m_i;
        return k;
    }
    // Strings never match, so a literal "}" in an annotation isn't taken for the end of a block.
    bool Is(const char* pc, size_t n = 0) const { return Peek(n).eKind != Token::kString && Peek(n).kText == pc; }

    void Error(const Token& kAt, const std::string& kText)
    {
        const std::string& kFile =
            kAt.iFile < static_cast<int>(m_kFiles.size()) ? m_kFiles[kAt.iFile] : m_kIn.kFileName;
        m_kErrors += kFile + "(" + std::to_string(kAt.iLine) + "): error: " + kText + "\n";
        m_bOk = false;
    }
    // Consumes pc or reports that it is missing. It adds a message only while no error is set, so
    // one mistake doesn't bring a series of follow-up errors.
    bool Expect(const char* pc)
    {
        if (Is(pc))
        {
            Next();
            return true;
        }
        if (m_bOk)
            Error(Peek(), std::string("'") + pc + "' expected" +
                              (Peek().eKind == Token::kEnd ? std::string(" before the end of the file")
                                                           : " at '" + Peek().kText + "'"));
        return false;
    }
    // Overwrites text in place. Keeping length and newlines is what lets token offsets index
    // m_kHlsl and compiler messages name the right lines.
    void Blank(size_t stBegin, size_t stEnd)
    {
        for (size_t p = stBegin; p < stEnd && p < m_kHlsl.size(); ++p)
            if (m_kHlsl[p] != '\n')
                m_kHlsl[p] = ' ';
    }
    // Skips a balanced group opened by the current token; answers false at the end of the text.
    bool SkipGroup(const char* pcOpen, const char* pcClose)
    {
        // The cursor must be on the opening token. Afterwards it is behind the closing one, so
        // callers find the closing token at m_i - 1.
        int iDepth = 0;
        do
        {
            if (Peek().eKind == Token::kEnd)
            {
                Error(Peek(), std::string("'") + pcClose + "' expected before the end of the file");
                return false;
            }
            if (Is(pcOpen))
                ++iDepth;
            else if (Is(pcClose))
                --iDepth;
            Next();
        } while (iDepth > 0);
        return true;
    }
    // Leaves the cursor after pc, or on the sentinel if pc doesn't come.
    void SkipPast(const char* pc)
    {
        while (Peek().eKind != Token::kEnd && !Is(pc))
            Next();
        Next();
    }
    // A struct stays in the HLSL text untouched. Variables declared between its closing brace and
    // the semicolon are skipped with it and don't become parameters.
    void SkipStruct()
    {
        while (Peek().eKind != Token::kEnd && !Is("{") && !Is(";"))
            Next();
        if (Is("{") && !SkipGroup("{", "}"))
            return;
        SkipPast(";");
    }

    // < type name = value; ... >
    void Annotations(std::vector<std::unique_ptr<FxParam>>& kOut)
    {
        // The cursor is on the opening angle bracket here, and its offset is kept for blanking the
        // block once it has been read.
        size_t stBegin = Peek().stBegin;
        Next();
        while (m_bOk && !Is(">"))
        {
            if (Peek().eKind == Token::kEnd)
            {
                Error(Peek(), "'>' expected before the end of the file");
                return;
            }
            TypeInfo kType;
            const Token& kTypeTok = Next();
            // Numeric types and strings are allowed. Textures, samplers and shaders are objects
            // without a literal value to read.
            if (!TypeOf(kTypeTok.kText, kType) || (kType.eClass == D3DXPC_OBJECT && kType.eType != D3DXPT_STRING))
            {
                Error(kTypeTok, "annotation type '" + kTypeTok.kText + "' unknown");
                return;
            }
            auto pkA = std::make_unique<FxParam>();
            pkA->eClass = kType.eClass;
            pkA->eType = kType.eType;
            pkA->uiRows = kType.uiRows;
            pkA->uiColumns = kType.uiColumns;
            if (Peek().eKind != Token::kIdent)
            {
                Error(Peek(), "annotation name expected");
                return;
            }
            pkA->kName = Next().kText;
            if (!Expect("="))
                return;
            Initialiser(*pkA, ";");
            if (!Expect(";"))
                return;
            kOut.push_back(std::move(pkA));
        }
        // The HLSL compiler is given the text without annotations. This runs while the cursor is
        // still on the closing bracket, so that the bracket goes too.
        Blank(stBegin, Peek().stEnd);
        Next();
    }

    // Values up to the terminator: a string, or the numbers and true/false of a scalar, a constructor or a
    // braced list, in order.
    void Initialiser(FxParam& k, const char* pcEnd)
    {
        // Starting from zeros sets the size and gives components without a value 0: "float4 c =
        // {1, 2};" ends as 1, 2, 0, 0.
        if (k.IsNumeric())
            k.kValue.assign(static_cast<size_t>(k.ScalarsPerElement()) * k.ElementCount(), 0);
        size_t stAt = 0;
        int iDepth = 0;
        bool bNegative = false;
        // A comma ends the value only outside brackets, where it separates declarators. In
        // "float4(1, 0, 0, 1)" the depth is 1 and the commas are passed over, as is the name of
        // the constructor.
        while (m_bOk && Peek().eKind != Token::kEnd && !(iDepth == 0 && (Is(pcEnd) || Is(","))))
        {
            const Token& kT = Next();
            if (kT.kText == "(" || kT.kText == "{")
                ++iDepth;
            else if (kT.kText == ")" || kT.kText == "}")
                --iDepth;
            if (kT.eKind == Token::kString)
                k.kString = kT.kText;
            else if (kT.kText == "-")
                bNegative = true;
            else if (kT.eKind == Token::kNumber || kT.kText == "true" || kT.kText == "false")
            {
                double d = kT.kText == "true"    ? 1.0
                           : kT.kText == "false" ? 0.0
                                                 : std::strtod(kT.kText.c_str(), nullptr);
                // Hexadecimal numbers are read as integers, so 0x10 gives 16.
                if (kT.eKind == Token::kNumber && (kT.kText.size() > 2 && (kT.kText[1] == 'x' || kT.kText[1] == 'X')))
                    d = static_cast<double>(std::strtoul(kT.kText.c_str(), nullptr, 16));
                if (bNegative)
                    d = -d;
                bNegative = false;
                // Values beyond the parameter's size are dropped. For a parameter that isn't
                // numeric kValue is empty and nothing is stored.
                if (stAt < k.kValue.size())
                    k.kValue[stAt++] = ScalarBits(k.eType, d);
            }
            // A closing bracket without an opening one in this value belongs to the surrounding
            // construct, so reading stops.
            if (iDepth < 0)
                break;
        }
        // A single scalar fills every component, as for "float4 c = 1;".
        if (stAt == 1)
            std::fill(k.kValue.begin(), k.kValue.end(), k.kValue[0]);
    }

    // An exact, case-sensitive search of the parameters read so far, which means that states and
    // samplers can refer only to parameters declared above them. The pointers stay valid as the
    // list grows, because the list holds unique_ptr.
    FxParam* FindParam(const std::string& kName)
    {
        for (auto& pk : m_kOut.kParams)
            if (pk->kName == kName)
                return pk.get();
        return nullptr;
    }

    // Handles one global declaration, whether a function or a list of variables. Both begin with
    // modifiers, a type and a name; an opening parenthesis after the name decides.
    void Declaration()
    {
        size_t stBegin = Peek().stBegin;
        bool bStatic = false;
        bool bRowMajor = false;
        for (;;)
        {
            const std::string& k = Peek().kText;
            if (k == "static")
                bStatic = true;
            else if (k == "row_major")
                bRowMajor = true;
            else if (k == "shared")
                Blank(Peek().stBegin, Peek().stEnd);
            else if (!(k == "uniform" || k == "extern" || k == "const" || k == "volatile" || k == "inline" ||
                       k == "column_major"))
                break;
            Next();
        }
        // The token is copied because it is needed again for the return type's end, after the
        // cursor has moved on.
        const Token kTypeTok = Next();
        std::string kTypeName = kTypeTok.kText;
        TypeInfo kType;
        bool bKnown = TypeOf(kTypeName, kType);
        if (Is("<") && (kTypeName == "matrix" || kTypeName == "vector"))
            SkipGroup("<", ">");
        if (Peek().eKind != Token::kIdent)
        {
            Error(Peek(), "unexpected '" + Peek().kText + "'");
            return;
        }
        const Token kNameTok = Next();
        if (Is("("))
        {
            Function kF;
            // m_i is on the opening parenthesis, so the scan in SourceFor covers parameters and
            // body but not the function's own name.
            kF.stFirstToken = m_i;
            kF.kReturn = m_kText.substr(stBegin, kTypeTok.stEnd - stBegin);
            size_t stParams = Peek().stEnd;
            if (!SkipGroup("(", ")"))
                return;
            // SkipGroup left the cursor behind the closing parenthesis, so m_i - 1 is that token
            // and the text between the two is the parameter list.
            std::string kParams = m_kText.substr(stParams, m_kT[m_i - 1].stBegin - stParams);
            int iDepth = 0;
            std::string kCur;
            for (char c : kParams)
            {
                // Commas inside angle brackets don't separate parameters: "vector<float, 3> v,
                // float2 t" gives two entries, not three.
                if (c == '(' || c == '<')
                    ++iDepth;
                else if (c == ')' || c == '>')
                    --iDepth;
                if (c == ',' && iDepth == 0)
                {
                    kF.kParams.push_back(Trim(kCur));
                    kCur.clear();
                }
                else
                    kCur += c;
            }
            // "(void)" and "()" both mean no parameters.
            if (!Trim(kCur).empty() && Trim(kCur) != "void")
                kF.kParams.push_back(Trim(kCur));
            if (Is(":"))
            {
                Next();
                kF.kSemantic = Next().kText;
            }
            if (Is("{"))
            {
                if (!SkipGroup("{", "}"))
                    return;
                kF.stEndToken = m_i;
                kF.stTextBegin = stBegin;
                kF.stTextEnd = m_kT[m_i - 1].stEnd;
                // Only definitions with a body are recorded; a prototype is skipped and stays in
                // the text. A technique can name a function only if its definition comes before
                // it.
                m_kFunctions[kNameTok.kText] = kF;
            }
            else
                SkipPast(";");
            return;
        }
        // Variables: one or more declarators.
        bool bFirst = true;
        while (m_bOk)
        {
            const Token kName = bFirst ? kNameTok : Next();
            bFirst = false;
            // A name declared twice is refused here (the HLSL front end does not survive some redefinitions).
            if (kName.eKind != Token::kIdent || !m_kGlobalNames.insert(kName.kText).second)
            {
                Error(kName, "'" + kName.kText + "' redefined or not a name");
                return;
            }
            auto pkP = std::make_unique<FxParam>();
            pkP->kName = kName.kText;
            pkP->eClass = kType.eClass;
            if (bRowMajor && kType.eClass == D3DXPC_MATRIX_COLUMNS)
                pkP->eClass = D3DXPC_MATRIX_ROWS;
            pkP->eType = kType.eType;
            pkP->uiRows = kType.uiRows;
            pkP->uiColumns = kType.uiColumns;
            if (Is("["))
            {
                Next();
                // The size must be a single number, written out or through a macro the Tokenizer
                // replaced. Anything else gives 0 and fails the range test below.
                long l = Peek().eKind == Token::kNumber ? std::strtol(Peek().kText.c_str(), nullptr, 0) : 0;
                Next();
                if (l <= 0 || l > static_cast<long>(kMaxElements) || !Expect("]"))
                {
                    // Expect has already reported a missing bracket; without the test there would
                    // be two messages for it.
                    if (m_bOk)
                        Error(kName, "array size of '" + kName.kText + "' invalid");
                    return;
                }
                pkP->uiElements = static_cast<UINT>(l);
            }
            // All values together stay within a budget, so hostile counts cannot exhaust memory.
            m_stScalars += static_cast<size_t>(pkP->ScalarsPerElement()) * pkP->ElementCount();
            // Checked before kValue gets its memory. For "float4x4 m[100]" the sum grows by 16 *
            // 100 = 1600.
            if (m_stScalars > kMaxScalars)
            {
                Error(kName, "parameters too large");
                return;
            }
            // A variable may carry a semantic and a register or packoffset clause after one
            // another. The clauses are skipped without being blanked, so the compiler still sees
            // them.
            while (Is(":"))
            {
                Next();
                if (Is("register") || Is("packoffset"))
                {
                    Next();
                    if (!Is("(") || !SkipGroup("(", ")"))
                        return;
                }
                else
                    pkP->kSemantic = Next().kText;
            }
            if (Is("<"))
                Annotations(pkP->kAnnotations);
            // Without an initialiser the parameter starts as zeros; with one, Initialiser writes
            // over them.
            if (pkP->IsNumeric())
                pkP->kValue.assign(static_cast<size_t>(pkP->ScalarsPerElement()) * pkP->ElementCount(), 0);
            if (Is("="))
            {
                size_t stInit = Peek().stBegin;
                Next();
                if (Is("sampler_state"))
                {
                    Next();
                    SamplerState(*pkP);
                    // Blanks from the equals sign to the closing brace, so "sampler s =
                    // sampler_state {...};" reaches the compiler as a plain "sampler s ;".
                    Blank(stInit, m_kT[m_i - 1].stEnd);
                }
                else
                    Initialiser(*pkP, ";");
            }
            if (!m_bOk)
                return;
            if (!bKnown)
            {
                // A variable of a struct or an unknown type stays in the HLSL and is no effect parameter.
                bStatic = true;
            }
            if (!bStatic)
            {
                // The end is entered as 0 because the closing semicolon hasn't been read yet. The
                // loop after the declarators fills it in for the entries that still hold 0.
                m_kGlobals.push_back({pkP->kName, stBegin, 0});
                // The parameter is added after its initialiser was read, so a sampler_state block
                // can't find its own sampler.
                m_kOut.kParams.push_back(std::move(pkP));
            }
            if (Is(","))
            {
                Next();
                continue;
            }
            if (!Expect(";"))
                return;
            break;
        }
        // Declarators of one statement share begin and end: for "float a, b;" both entries span
        // the whole statement.
        for (Global& kG : m_kGlobals)
            if (kG.stEnd == 0)
                kG.stEnd = m_kT[m_i - 1].stEnd;
        // Objects the HLSL compiler has no use for leave its text.
        if (bKnown && kType.eClass == D3DXPC_OBJECT && kType.eType != D3DXPT_SAMPLER &&
            !(kType.eType >= D3DXPT_SAMPLER1D && kType.eType <= D3DXPT_SAMPLERCUBE))
            Blank(stBegin, m_kT[m_i - 1].stEnd);
    }

    // Reads the block after sampler_state. It consumes the closing brace, which Declaration
    // expects to find at m_i - 1.
    void SamplerState(FxParam& kSampler)
    {
        if (!Expect("{"))
            return;
        while (m_bOk && !Is("}"))
        {
            const Token kName = Next();
            if (kName.eKind == Token::kEnd)
            {
                Error(kName, "'}' expected before the end of the file");
                return;
            }
            if (!Expect("="))
                return;
            if (Upper(kName.kText) == "TEXTURE")
            {
                // The texture may be written as <t>, (t) or plain t.
                bool bAngle = Is("<") || Is("(");
                if (bAngle)
                    Next();
                const Token kRef = Next();
                FxParam* pkTex = FindParam(kRef.kText);
                // The texture must already be declared, and it must be of the object class.
                if (!pkTex || pkTex->eClass != D3DXPC_OBJECT)
                {
                    Error(kRef, "texture '" + kRef.kText + "' undefined");
                    return;
                }
                // A plain pointer to a parameter owned by the same effect data, so it lives as
                // long as the sampler that holds it.
                kSampler.pkSamplerTexture = pkTex;
                if (bAngle)
                    Next();
            }
            else
            {
                const StateName* pk = FindState(std::begin(kSamplerStates), std::end(kSamplerStates), kName.kText);
                if (!pk)
                {
                    Error(kName, "unknown sampler state '" + kName.kText + "'");
                    return;
                }
                FxState kS;
                // uiStage stays 0 here, as the state belongs to the sampler parameter and not to a
                // numbered stage.
                kS.eKind = FxState::kSampler;
                kS.uiId = pk->uiId;
                if (!StateValue(*pk, kS))
                    return;
                kSampler.kSamplerStates.push_back(kS);
            }
            if (!Expect(";"))
                return;
        }
        Next();
    }

    // A literal, a value name or a parameter in angle brackets or parentheses.
    bool StateValue(const StateName& kState, FxState& kS)
    {
        kS.bFloat = kState.eValues == kFloat;
        bool bNegative = false;
        if (Is("-"))
        {
            Next();
            bNegative = true;
        }
        // The address stays valid after further Next calls because it refers to the token vector
        // itself, which doesn't change.
        const Token* pkOpen = (Is("<") || Is("(")) ? &Next() : nullptr;
        const Token kV = Next();
        if (pkOpen)
        {
            if (!Expect(pkOpen->kText == "<" ? ">" : ")"))
                return false;
        }
        if (kV.eKind == Token::kNumber)
        {
            double d = std::strtod(kV.kText.c_str(), nullptr);
            if (kV.kText.size() > 2 && (kV.kText[1] == 'x' || kV.kText[1] == 'X'))
                d = static_cast<double>(std::strtoul(kV.kText.c_str(), nullptr, 16));
            if (bNegative)
                d = -d;
            // A float state stores the bits of the value, so 1 becomes 0x3F800000. Other states go
            // through a 64-bit integer: 0xFF00FF00 fits unchanged, -1 wraps to 0xFFFFFFFF, and the
            // clamp keeps larger values from overflowing the cast.
            kS.uiValue = kS.bFloat
                             ? ScalarBits(D3DXPT_FLOAT, d)
                             : static_cast<DWORD>(static_cast<int64_t>(std::clamp(d, -2147483648.0, 4294967295.0)));
            return true;
        }
        if (kV.eKind == Token::kIdent)
        {
            // Parameters are looked up before value names, so a numeric parameter called One takes
            // precedence over the blend value. uiValue stays 0, as the value comes from the
            // parameter.
            if (FxParam* pk = FindParam(kV.kText); pk && pk->IsNumeric())
            {
                kS.pkRef = pk;
                return true;
            }
            std::string kU = Upper(kV.kText);
            for (const ValueName& kN : kValueNames)
                if ((kN.eSet == kState.eValues || kN.eSet == kBool) && kU == kN.pcName)
                {
                    // The names of a state's own set and TRUE and FALSE fit here. On a float state
                    // TRUE is stored as the bits of 1.0.
                    kS.uiValue = kS.bFloat ? ScalarBits(D3DXPT_FLOAT, kN.uiValue) : kN.uiValue;
                    return true;
                }
        }
        Error(kV, "value '" + kV.kText + "' invalid for state '" + kState.pcName + "'");
        return false;
    }

    // Reads a technique with its annotations and passes. The name is optional. The technique joins
    // the output only when it has been read to its closing brace.
    void Technique()
    {
        size_t stBegin = Peek().stBegin;
        const Token kAt = Next();
        auto pkT = std::make_unique<FxTechnique>();
        if (Peek().eKind == Token::kIdent)
            pkT->kName = Next().kText;
        if (Is("<"))
            Annotations(pkT->kAnnotations);
        if (!Expect("{"))
            return;
        while (m_bOk && !Is("}"))
        {
            if (Peek().eKind == Token::kEnd)
            {
                Error(Peek(), "technique '" + pkT->kName + "' is not terminated");
                return;
            }
            if (!Is("pass"))
            {
                Error(Peek(), "'pass' expected at '" + Peek().kText + "'");
                return;
            }
            Next();
            Pass(*pkT);
        }
        if (!m_bOk)
            return;
        // The whole technique leaves the HLSL text, from the keyword to the closing brace, on
        // which the cursor still stands.
        Blank(stBegin, Peek().stEnd);
        Next();
        m_kOut.kTechniques.push_back(std::move(pkT));
    }

    void Pass(FxTechnique& kT)
    {
        auto pkP = std::make_unique<FxPass>();
        if (Peek().eKind == Token::kIdent)
            pkP->kName = Next().kText;
        if (Is("<"))
            Annotations(pkP->kAnnotations);
        if (!Expect("{"))
            return;
        while (m_bOk && !Is("}"))
        {
            const Token kName = Next();
            if (kName.eKind == Token::kEnd)
            {
                Error(kName, "technique '" + kT.kName + "' is not terminated");
                return;
            }
            std::string kU = Upper(kName.kText);
            uint32_t uiIndex = 0;
            bool bIndexed = false;
            // The index tells sampler states from render states: "MinFilter[0] = LINEAR;" sets
            // sampler 0, while without an index the name is looked up among the render states.
            if (Is("["))
            {
                Next();
                uiIndex = static_cast<uint32_t>(std::strtoul(Next().kText.c_str(), nullptr, 0));
                bIndexed = true;
                if (!Expect("]"))
                    return;
            }
            if (!Expect("="))
                return;
            if (kU == "VERTEXSHADER" || kU == "PIXELSHADER")
                ShaderAssignment(*pkP, kU == "PIXELSHADER", kName);
            else if (const StateName* pkR = FindState(std::begin(kRenderStates), std::end(kRenderStates), kName.kText);
                     pkR && !bIndexed)
            {
                FxState kS;
                kS.uiId = pkR->uiId;
                if (!StateValue(*pkR, kS))
                    return;
                pkP->kStates.push_back(kS);
            }
            else if (const StateName* pkS =
                         FindState(std::begin(kSamplerStates), std::end(kSamplerStates), kName.kText);
                     pkS && bIndexed && uiIndex < 16)
            {
                // A pass-level sampler state carries its sampler number in uiStage; indices from
                // 16 up are refused by the condition above.
                FxState kS;
                kS.eKind = FxState::kSampler;
                kS.uiId = pkS->uiId;
                kS.uiStage = uiIndex;
                if (!StateValue(*pkS, kS))
                    return;
                pkP->kStates.push_back(kS);
            }
            else
            {
                Error(kName, "unknown state '" + kName.kText + "'");
                return;
            }
            if (!Expect(";"))
                return;
        }
        if (!m_bOk)
            return;
        Next();
        kT.kPasses.push_back(std::move(pkP));
        // Shaders join the pending list once their pass is complete. Their pointers lead into the
        // pass, which a failed read destroys, but then m_bOk is false and nothing is compiled.
        for (auto& kS : m_kPassShaders)
            m_kPending.push_back(std::move(kS));
        m_kPassShaders.clear();
    }

    // Records what to compile for one stage and leaves the compiling to CompileShaders. The
    // semicolon is left for Pass to consume.
    void ShaderAssignment(FxPass& kP, bool bPixel, const Token& kAt)
    {
        PendingShader kS;
        kS.pkShader = bPixel ? &kP.kPixel : &kP.kVertex;
        kS.bPixel = bPixel;
        kS.kPassName = kP.kName;
        kS.kAt = kAt;
        // Set before the NULL test, because NULL is an assignment as well: the stage then has
        // bAssigned true and no code, unlike a stage the pass doesn't mention.
        kS.pkShader->bAssigned = true;
        if (Is("NULL") || Is("null"))
        {
            Next();
            return;
        }
        if (Is("asm"))
        {
            Next();
            if (!Is("{"))
            {
                Expect("{");
                return;
            }
            size_t stOpen = Peek().stEnd;
            if (!SkipGroup("{", "}"))
                return;
            kS.bAsm = true;
            // Taken from the original text between the braces, not from the tokens, so line breaks
            // and spacing reach the assembler unchanged.
            kS.kAsm = m_kText.substr(stOpen, m_kT[m_i - 1].stBegin - stOpen);
            m_kPassShaders.push_back(std::move(kS));
            return;
        }
        if (!Expect("compile"))
            return;
        kS.kProfile = Next().kText;
        static const char* const kVertexProfiles[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_2_sw", "vs_3_0"};
        static const char* const kPixelProfiles[] = {"ps_2_0", "ps_2_a", "ps_2_b", "ps_2_sw", "ps_3_0"};
        bool bKnown = false;
        // The list depends on the stage, so a vertex profile in a PixelShader assignment is
        // refused here before any compiling.
        for (const char* pc : (bPixel ? kPixelProfiles : kVertexProfiles))
            bKnown = bKnown || kS.kProfile == pc;
        if (!bKnown)
        {
            Error(kAt, "profile '" + kS.kProfile + "' of pass '" + kP.kName + "' is not supported");
            return;
        }
        kS.kFunction = Next().kText;
        if (!m_kFunctions.count(kS.kFunction))
        {
            Error(kAt, "function '" + kS.kFunction + "' of pass '" + kP.kName + "' undefined");
            return;
        }
        if (!Expect("("))
            return;
        std::string kArg;
        int iDepth = 0;
        // Splits the arguments at commas outside inner parentheses: "(true, f(1, 2))" gives "true"
        // and "f ( 1 , 2 )". The loop ends at the closing parenthesis of the call, as the depth is
        // 0 there.
        while (m_bOk && !(iDepth == 0 && Is(")")))
        {
            if (Peek().eKind == Token::kEnd)
            {
                Expect(")");
                return;
            }
            if (Is("("))
                ++iDepth;
            if (Is(")"))
                --iDepth;
            if (iDepth == 0 && Is(","))
            {
                kS.kArgs.push_back(kArg);
                kArg.clear();
                Next();
                continue;
            }
            // The blank after each token matters: SourceFor splits the arguments at blanks to find
            // the names in them.
            kArg += Next().kText + " ";
        }
        if (!Trim(kArg).empty())
            kS.kArgs.push_back(kArg);
        Next();
        m_kPassShaders.push_back(std::move(kS));
    }

    // Finds the name a wrapper must pass on. "in float4 p : POSITION" is cut at the colon, and the
    // last word, p, is the name. An array size is cut off first, so "float w[4]" gives w.
    static std::string ParamName(const std::string& kDecl)
    {
        std::string k = kDecl.substr(0, kDecl.find_first_of(":="));
        k = k.substr(0, k.find('['));
        k = Trim(k);
        size_t b = k.size();
        while (b > 0 && (std::isalnum(static_cast<unsigned char>(k[b - 1])) || k[b - 1] == '_'))
            --b;
        return k.substr(b);
    }

    // The HLSL for one entry point: the parameters its functions never name leave the text, so each shader
    // gets registers for what it reads only.
    std::string SourceFor(const std::string& kEntry, const std::vector<std::string>& kArgs)
    {
        // kNames collects the identifiers that reachable code and the arguments mention, and kDone
        // the functions already scanned. The test is by name only, so a local variable that shares
        // a global's name keeps that global in the text.
        std::set<std::string> kNames, kDone;
        std::vector<std::string> kWork{kEntry};
        for (const std::string& kArg : kArgs)
        {
            std::istringstream kWords(kArg);
            for (std::string kWord; kWords >> kWord;)
                kNames.insert(kWord);
        }
        while (!kWork.empty())
        {
            std::string kFn = kWork.back();
            kWork.pop_back();
            // A function may be queued more than once before it is scanned; this skips the repeats
            // and also ends the walk when functions call each other.
            if (!kDone.insert(kFn).second)
                continue;
            // The entry function was checked when the pass was read and the others are queued only
            // if they are in the map, so the lookup doesn't create an entry.
            const Function& kF = m_kFunctions[kFn];
            for (size_t st = kF.stFirstToken; st < kF.stEndToken && st < m_kT.size(); ++st)
                if (m_kT[st].eKind == Token::kIdent)
                {
                    kNames.insert(m_kT[st].kText);
                    if (m_kFunctions.count(m_kT[st].kText) && !kDone.count(m_kT[st].kText))
                        kWork.push_back(m_kT[st].kText);
                }
        }
        // Each shader gets its own copy, because the next one may need what this one drops.
        std::string kSource = m_kHlsl;
        std::set<size_t> kKept; // declarations with a used name stay whole
        // Keyed by where the declaration begins. With "float a, b;" and only b in use, blanking
        // the entry of a would erase b as well, so the shared start keeps both.
        for (const Global& kG : m_kGlobals)
            if (kNames.count(kG.kName))
                kKept.insert(kG.stBegin);
        auto BlankIn = [&](size_t stBegin, size_t stEnd)
        {
            for (size_t p = stBegin; p < stEnd && p < kSource.size(); ++p)
                if (kSource[p] != '\n')
                    kSource[p] = ' ';
        };
        // Static variables and those of unknown type aren't in m_kGlobals, so they stay in the
        // text for each shader.
        for (const Global& kG : m_kGlobals)
            if (!kKept.count(kG.stBegin))
                BlankIn(kG.stBegin, kG.stEnd);
        for (const auto& [kName, kF] : m_kFunctions)
            if (!kDone.count(kName))
                BlankIn(kF.stTextBegin, kF.stTextEnd);
        return kSource;
    }

    // Compiles the queue in the order the passes were read and stops at the first failure. Each
    // success stores the code in its pass and binds the constants the code reads to the effect's
    // parameters.
    void CompileShaders()
    {
        int iWrapper = 0;
        for (PendingShader& kS : m_kPending)
        {
            ID3DXBuffer* pkCode = nullptr;
            ID3DXBuffer* pkErrors = nullptr;
            HRESULT hr;
            // No include handler is given in either call because includes were expanded before.
            // The caller's defines are passed on since, unlike #define lines, they don't appear in
            // the text.
            if (kS.bAsm)
                hr = D3DXAssembleShader(kS.kAsm.c_str(), static_cast<UINT>(kS.kAsm.size()), m_kIn.pkDefines, nullptr, 0,
                                        &pkCode, &pkErrors);
            else
            {
                const Function& kF = m_kFunctions[kS.kFunction];
                std::string kSource = SourceFor(kS.kFunction, kS.kArgs);
                std::string kEntry = kS.kFunction;
                if (!kS.kArgs.empty())
                {
                    if (kS.kArgs.size() > kF.kParams.size())
                    {
                        Error(kS.kAt, "too many arguments to '" + kS.kFunction + "' in pass '" + kS.kPassName + "'");
                        return;
                    }
                    // A wrapper entry point passes the literal arguments to the function's trailing parameters.
                    kEntry = "fx_entry_" + std::to_string(iWrapper++);
                    // The pass fills parameters from the end. With PS(float2 t : TEXCOORD0,
                    // uniform bool b) and one argument, true, stOwn is 1: the wrapper declares t
                    // itself and calls PS(t, (true )).
                    size_t stOwn = kF.kParams.size() - kS.kArgs.size();
                    std::string kDecl, kCall;
                    for (size_t st = 0; st < kF.kParams.size(); ++st)
                    {
                        if (!kCall.empty())
                            kCall += ", ";
                        if (st < stOwn)
                        {
                            kDecl += (kDecl.empty() ? "" : ", ") + kF.kParams[st];
                            kCall += ParamName(kF.kParams[st]);
                        }
                        else
                            kCall += "(" + kS.kArgs[st - stOwn] + ")";
                    }
                    // A void function must be called without return in front of it.
                    bool bVoid = Trim(kF.kReturn) == "void";
                    // The wrapper repeats the return type and semantic so that its outputs bind as
                    // the function's would. It is added at the end of the text, which leaves the
                    // line numbers before it alone.
                    kSource += "\n" + kF.kReturn + " " + kEntry + "(" + kDecl + ")" +
                               (kF.kSemantic.empty() ? "" : " : " + kF.kSemantic) + " { " + (bVoid ? "" : "return ") +
                               kS.kFunction + "(" + kCall + "); }\n";
                }
                hr = D3DXCompileShader(kSource.c_str(), static_cast<UINT>(kSource.size()), m_kIn.pkDefines, nullptr,
                                       kEntry.c_str(), kS.kProfile.c_str(), 0, &pkCode, &pkErrors, nullptr);
            }
            if (pkErrors)
            {
                // Compiler messages are passed on only when compiling failed; warnings of a
                // successful run are dropped.
                if (FAILED(hr))
                    m_kErrors += static_cast<const char*>(pkErrors->GetBufferPointer());
                pkErrors->Release();
            }
            if (FAILED(hr) || !pkCode)
            {
                // Keeps the next message on a line of its own when the compiler's text has no
                // final newline.
                if (!m_kErrors.empty() && m_kErrors.back() != '\n')
                    m_kErrors += "\n";
                Error(kS.kAt, std::string(kS.bPixel ? "pixel" : "vertex") + " shader of pass '" + kS.kPassName +
                                  "' failed to compile");
                if (pkCode)
                    pkCode->Release();
                return;
            }
            const DWORD* puiCode = static_cast<const DWORD*>(pkCode->GetBufferPointer());
            // GetBufferSize counts bytes, so it is divided by 4 for the DWORD range. The code must
            // be copied before Release frees the buffer.
            kS.pkShader->kCode.assign(puiCode, puiCode + pkCode->GetBufferSize() / 4);
            pkCode->Release();
            // The first DWORD of Direct3D 9 shader code is its version token.
            kS.pkShader->uiVersion = kS.pkShader->kCode.empty() ? 0 : kS.pkShader->kCode[0];
            D3D9ShaderCode kParsed;
            if (ParseD3D9ShaderCode(kS.pkShader->kCode.data(), kS.pkShader->kCode.size() * 4, kParsed))
                for (const D3D9ShaderConstant& kC : kParsed.kConstants)
                    if (FxParam* pkP = FindParam(kC.kName))
                        kS.pkShader->kBindings.push_back({pkP, kC, 0});
        }
    }

    const FxSourceInput& m_kIn;
    // The preprocessed text is not changed; blanking happens in the copy below, and both are
    // indexed with the same offsets.
    const std::string& m_kText;
    std::string m_kHlsl;
    std::vector<Token>& m_kT;
    std::vector<std::string>& m_kFiles;
    FxEffectData& m_kOut;
    std::string& m_kErrors;
    size_t m_i = 0;
    // Running total for the limit kMaxScalars.
    size_t m_stScalars = 0;
    bool m_bOk = true;
    std::map<std::string, Function> m_kFunctions;
    // Shaders of the pass being read. Pass moves them to m_kPending when it reaches its closing
    // brace.
    std::vector<PendingShader> m_kPassShaders;
    std::vector<PendingShader> m_kPending;
    struct Global
    {
        std::string kName;
        size_t stBegin, stEnd; // the declaration's text
    };
    std::vector<Global> m_kGlobals;
    // The names of the global variables seen so far, to refuse a second declaration.
    std::set<std::string> m_kGlobalNames;
};
} // namespace

// Runs the stages in order. On failure kOut may hold the parameters and techniques read up to the
// error, so the caller should use it only when the answer is true.
bool ReadEffectText(const FxSourceInput& kIn, FxEffectData& kOut, std::string& kErrors)
{
    Preprocessor kPre(kIn, kErrors);
    std::string kText;
    if (!kPre.Run(kText))
        return false;
    std::vector<Token> kTokens;
    std::vector<std::string> kFiles{kIn.kFileName};
    // Run has to be finished before this, as it fills the macro table that the Tokenizer
    // substitutes from.
    Tokenizer::Run(kText, kPre.Macros(), kTokens, kFiles);
    Parser kParser(kIn, kText, kTokens, kFiles, kOut, kErrors);
    return kParser.Run();
}
} // namespace detail
