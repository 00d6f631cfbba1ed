#pragma once
// The value prompts: "Input String" asks for one value in a text field (a text, a 16-bit integer
// or a number evaluated as an expression), "Input XYZ" for three coordinates.

#include "interaction/ui/dialogc.h"

#include <functional>

// The one-field prompt over the caller's text buffer; OK copies the field into it.
class kvoInputStrDlgC : public kvoDialog {
public:
    enum : unsigned { kGroup = 101, kField = 102 };
    kvoInputStrDlgC(kvoDialog* parent, const char* prompt, char* text, short maxLength,
                    unsigned mode, unsigned flags);
    ~kvoInputStrDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

private:
    const char* m_prompt;
    char* m_text;
    short m_maxLength;
    bool m_hasParent;
};

// Three coordinate fields over the caller's doubles; a field that does not evaluate keeps its
// value.
class kvoInputXYZDlgC : public kvoDialog {
public:
    enum : unsigned { kX = 102, kY = 103, kZ = 104, kPrompt = 105 };
    kvoInputXYZDlgC(const char* prompt, double& x, double& y, double& z, unsigned mode,
                    unsigned flags);
    ~kvoInputXYZDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

private:
    double& m_x;
    double& m_y;
    double& m_z;
};

// 1 with value set when OK was pressed and the text held a number of -32768..32767; 0
// otherwise (value unchanged).
short DLG_InputStr(const char* prompt, short& value);
// 1 with value set when OK was pressed and the text evaluated; 0 otherwise (value unchanged).
short DLG_InputStr(const char* prompt, double& value);
// The dialog's result: 1 for OK (fields that evaluated are taken), 0 for Cancel.
short DLG_InputXYZ(const char* prompt, double& x, double& y, double& z);

// The text a 16-bit prompt reads back: 1 with value set for a leading number in range, 0
// otherwise (value unchanged).
short DLG_ReadShort(const char* text, short& value);

// Asks for a text starting from text; 1 with at most size - 1 characters in text after OK, 0
// (text unchanged) otherwise.
short DLG_InputText(kvoDialog* parent, const char* prompt, char* text, short size);
// Answers the text prompt in place of the user (tests): the same contract as DLG_InputText.
using DLG_InputTextResponder = std::function<short(const char* prompt, char* text, short size)>;
DLG_InputTextResponder& DLG_InputTextResponderSlot();
