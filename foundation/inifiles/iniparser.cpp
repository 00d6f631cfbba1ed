/*
 * Lexer cuts a stream into tokens, one trimmed line at a time, and Parser::GetLine builds one
 * section, parameter or comment from them per call. ENDLINE is returned when the next line is
 * loaded, so after a successful GetLine the lexer already holds the following line, or has reached
 * END. Syntax errors are logged and end the parse with an ini_error.
 */
#include "foundation/inifiles/iniparser.h"

#include "foundation/inifiles/inierror.h"
#include "foundation/logging/context.h"

namespace Ini {

namespace {

// The whitespace of the "C" locale, whatever the process locale is.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsPunctuation(char c) {
    return c == '=' || c == '[' || c == ']' || c == ';';
}

// The position goes into the log only; the exception carries the bare text.
[[noreturn]] void SyntaxError(Log::Context& context, const Lexer& lexer, const char* text) {
    context.Error(_ComposeMessage(lexer, text));
    throw ini_error(text);
}

} // namespace

Lexer::Lexer(std::istream& input) : m_input(input) {}

// Trimming removes the CR of a CR LF file and any indent. A blank line leaves nothing to scan, so
// the next call loads another line.
int Lexer::_GetLine() {
    m_string.clear();
    std::string line;
    if (!std::getline(m_input, line)) {
        m_line.clear();
        m_next = 0;
        return m_token = END;
    }
    m_line = Ini::Trim(line);
    m_next = 0;
    ++m_lineNumber;
    m_column = 0;
    return m_token = ENDLINE;
}

// A text run ends only at punctuation and so keeps its blanks: "x = 1" starts with the text "x "
// and then '='.
int Lexer::Token() {
    if (m_next >= m_line.size()) return _GetLine();
    const char first = m_line[m_next++];
    ++m_column;
    m_string.assign(1, first);
    if (IsPunctuation(first)) return m_token = static_cast<unsigned char>(first);
    const bool blank = IsBlank(first);
    while (m_next < m_line.size()) {
        const char c = m_line[m_next];
        if (blank ? !IsBlank(c) : IsPunctuation(c)) break;
        m_string += c;
        ++m_next;
        ++m_column;
    }
    return m_token = blank ? WHITESPACE : TEXT;
}

// Ignores punctuation, so after the first '=' of "a=b=c" the rest, "b=c", is one value.
int Lexer::RawText() {
    if (m_next >= m_line.size()) return _GetLine();
    m_string = m_line.substr(m_next);
    m_column += static_cast<int>(m_string.size());
    m_next = m_line.size();
    return m_token = RAWTEXT;
}

std::string Lexer::GetContextString() const {
    return "(Line " + std::to_string(m_lineNumber) + " Col " + std::to_string(m_column) + "):";
}

std::string _ComposeMessage(const Lexer& lexer, const std::string& text) {
    return lexer.GetContextString() + " " + text;
}

Parser::Parser(std::istream& input) : m_lexer(input) {}

std::string Parser::Trim(const std::string& text) {
    return Ini::Trim(text);
}

std::string Parser::Text(bool advance) {
    if (advance) m_lexer.Token();
    std::string text;
    while (m_lexer.GetToken() == Lexer::TEXT || m_lexer.GetToken() == Lexer::WHITESPACE) {
        text += m_lexer.GetString();
        m_lexer.Token();
    }
    return Trim(text);
}

std::string Parser::RawText(bool trim) {
    // With nothing after the '=', this call has already moved to the next line. Another Token()
    // here would swallow the start of that line.
    if (m_lexer.RawText() != Lexer::RAWTEXT) return std::string();
    std::string text = trim ? Trim(m_lexer.GetString()) : m_lexer.GetString();
    m_lexer.Token();
    return text;
}

bool Parser::GetLine(Line& out) {
    Log::Context context("ReadLine");
    // Skips the line end left by the previous call, and blank lines with it.
    while (m_lexer.GetToken() == Lexer::ENDLINE || m_lexer.GetToken() == Lexer::WHITESPACE)
        m_lexer.Token();

    switch (m_lexer.GetToken()) {
    case Lexer::END:
        return false;
    case Lexer::SEMICOLON:
        out.kind = Line::COMMENT;
        out.name.clear();
        out.value = RawText(false);
        break;
    case Lexer::LBRACKET: {
        std::string name = Text(true);
        if (m_lexer.GetToken() != Lexer::RBRACKET) SyntaxError(context, m_lexer, "']' expected!");
        if (name.empty()) SyntaxError(context, m_lexer, "Section name is empty!");
        out.kind = Line::SECTION;
        out.name = std::move(name);
        out.value.clear();
        m_lexer.Token();
        break;
    }
    case Lexer::TEXT: {
        std::string key = Text(false);
        if (m_lexer.GetToken() == Lexer::WHITESPACE) m_lexer.Token();
        if (m_lexer.GetToken() != Lexer::EQUAL) SyntaxError(context, m_lexer, "'=' expected!");
        out.kind = Line::PARAMETER;
        out.name = std::move(key);
        out.value = RawText(false);
        break;
    }
    default:
        SyntaxError(context, m_lexer, "Invalid token!");
    }

    // Catches text after a section header, such as "[A] x". Values and comments take the rest of
    // their line, so they already stand at its end.
    if (m_lexer.GetToken() != Lexer::ENDLINE && m_lexer.GetToken() != Lexer::END)
        SyntaxError(context, m_lexer, "Invalid token!");
    return true;
}

} // namespace Ini
