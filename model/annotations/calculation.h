#pragma once
// The calculation entity (type 38): two texts and a name at a point, made only by the reader and
// written back unchanged; drawn as a point marker.

#include "model/entities/entdata.h"

class CalculationClass : public EntData {
public:
    CalculationClass();
    ~CalculationClass() override;
    CalculationClass(CalculationClass const&) = delete;
    CalculationClass& operator=(CalculationClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void Draw(short mode) override;

    // Takes copies of the texts (null for none).
    void SetTexts(const char* first, const char* second);
    const char* First() const { return m_first; }
    const char* Second() const { return m_second; }

private:
    char* m_first = nullptr;
    char* m_second = nullptr;
};

// The point marker at a model point, installed by the shell.
void CALC_SetMarkerHook(void (*marker)(Pt3D p));
