#pragma once
// Reading the lines of an ini file: the lexer splits each line into tokens, the parser turns
// one non-blank line into a section header, a parameter or a comment.
//
// One item per line. Lines end at LF and are trimmed of blanks, tabs, CRs and LFs, so CR LF
// and LF both work and a lone CR does not end a line. ";" first on a line starts a comment;
// "[name]" starts a section; "key=value" sets an entry, the value being everything after the
// first "=". There is no quoting and no escape character.

#include <istream>
#include <string>

namespace Ini {

struct Line {
    enum Kind { NONE = 0, SECTION = 1, PARAMETER = 2, COMMENT = 3 };
    int kind = NONE;
    std::string name;  // section name or key
    std::string value; // value or comment text
};

class Lexer {
public:
    // Token kinds; the punctuation characters stand for themselves.
    enum Kind {
        WHITESPACE = 0,
        TEXT = 1,
        RAWTEXT = 2,
        END = 3,
        ENDLINE = 4,
        EQUAL = '=',
        LBRACKET = '[',
        RBRACKET = ']',
        SEMICOLON = ';'
    };

    // The input is borrowed. The first request reads the first line.
    explicit Lexer(std::istream& input);

    // The next token of the current line; at its end, the next line is read (ENDLINE, or END
    // at the end of the input).
    int Token();
    // The rest of the current line as one RAWTEXT token; at the end of the line, as Token().
    int RawText();

    const std::string& GetString() const { return m_string; }
    int GetToken() const { return m_token; }
    // "(Line l Col c):" with the zero-based line number and the characters consumed from it.
    std::string GetContextString() const;

private:
    int _GetLine();

    std::istream& m_input;
    std::string m_line;
    std::string::size_type m_next = 0; // position of the next character of m_line
    std::string m_string;
    int m_token = ENDLINE;
    int m_lineNumber = -1;
    int m_column = 0;
};

// The lexer's context string, a blank, then text.
std::string _ComposeMessage(const Lexer& lexer, const std::string& text);

class Parser {
public:
    explicit Parser(std::istream& input);

    // Concatenates consecutive text and whitespace tokens (fetching one first when advance is
    // set) and returns them trimmed; the first other token stays current.
    std::string Text(bool advance);
    // The rest of the line (trimmed when trim is set), after which the next line is current;
    // empty when the line had nothing left.
    std::string RawText(bool trim);
    // Parses the next non-blank line into out; false at the end of the input. A syntax error
    // is logged with its position and thrown as ini_error with the bare message.
    bool GetLine(Line& out);

    static std::string Trim(const std::string& text);

private:
    Lexer m_lexer;
};

} // namespace Ini
