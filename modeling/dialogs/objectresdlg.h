#pragma once
// LEAST FORM of the object-resolution dialog, until the utility dialogs are built: the values of
// the entities are merged (mixed values show as undetermined), and the dialog is answered by a
// responder (a test's script) that sets the values the user chose; without one it is cancelled.

#include <functional>

class kvoObjectResDlgC;

// Answers the dialog: non-zero for OK, after setting values through Choose.
using kvoObjectResDlgResponder = std::function<short(kvoObjectResDlgC&)>;
inline kvoObjectResDlgResponder& kvoObjectResDlgResponderSlot() {
    static kvoObjectResDlgResponder responder;
    return responder;
}

class kvoObjectResDlgC {
public:
    // The dialog's fields.
    enum Field { Resolution, U, V, ShowSilhouettes, DoPrecise, EvenDistribution, FieldCount };

    struct Value {
        int value = 0;
        bool merged = false;  // some entity gave a value
        bool mixed = false;   // the entities gave different values
        bool changed = false; // the user chose a value
    };

    void MergeResolution(unsigned char level) { Merge(Resolution, level); }
    void MergeUVSil(unsigned short u, unsigned short v, short displayMethod, short precise) {
        Merge(U, u);
        Merge(V, v);
        Merge(ShowSilhouettes, displayMethod);
        Merge(DoPrecise, precise);
    }
    void MergeEvenDistribution(short on) { Merge(EvenDistribution, on); }

    // Shows the dialog modally; non-zero on OK.
    short Manage() {
        auto& responder = kvoObjectResDlgResponderSlot();
        return responder ? responder(*this) : 0;
    }

    // What the user chose for a field.
    void Choose(Field f, int value) {
        m_values[f].value = value;
        m_values[f].changed = true;
    }
    Value const& Get(Field f) const { return m_values[f]; }

    unsigned char GetResolution(short* changed) const {
        return static_cast<unsigned char>(Read(Resolution, changed));
    }
    unsigned short GetU(short* changed) const {
        return static_cast<unsigned short>(Read(U, changed));
    }
    unsigned short GetV(short* changed) const {
        return static_cast<unsigned short>(Read(V, changed));
    }
    short GetShowSilhouettes(short* changed) const {
        return static_cast<short>(Read(ShowSilhouettes, changed));
    }
    short GetDoPrecise(short* changed) const {
        return static_cast<short>(Read(DoPrecise, changed));
    }
    short GetEvenDistribution(short* changed) const {
        return static_cast<short>(Read(EvenDistribution, changed));
    }

private:
    void Merge(Field f, int value) {
        Value& v = m_values[f];
        if (!v.merged) {
            v.value = value;
            v.merged = true;
        } else if (v.value != value) {
            v.mixed = true;
        }
    }
    int Read(Field f, short* changed) const {
        if (changed) *changed = m_values[f].changed ? 1 : 0;
        return m_values[f].value;
    }

    Value m_values[FieldCount];
};
