#pragma once
// LEAST FORM of the advanced blend options dialog (kind 0 for blends, 1 for chamfers), until the
// feature editing dialogs are built: the three switches go to a responder (a test's script)
// that may change them and confirm; without one nothing changes.

#include <functional>

// The check boxes' values: tangent chain, orientation (blends only) and features inside.
struct AdvBlendOptions {
    unsigned short tangents = 1;
    unsigned short orientation = 0;
    unsigned short featuresInside = 0;
};

// 1 when confirmed with OK (the values then as the user left them), 0 when cancelled.
using AdvBlendOptsResponder = std::function<short(short kind, AdvBlendOptions& values)>;
inline AdvBlendOptsResponder& DLG_AdvBlendOptsResponderSlot() {
    static AdvBlendOptsResponder responder;
    return responder;
}

// The dialog of the kind (title 2150 blends, 3107 chamfers), preset with the values.
class kvoAdvBlendOptsDlgC {
public:
    kvoAdvBlendOptsDlgC(short kind, AdvBlendOptions const& values)
        : m_kind(kind), m_values(values) {}

    // 1 when confirmed; Values() then holds the check boxes.
    short Run() {
        AdvBlendOptsResponder& responder = DLG_AdvBlendOptsResponderSlot();
        if (!responder) return 0;
        AdvBlendOptions edited = m_values;
        if (!responder(m_kind, edited)) return 0;
        // The chamfer dialog has no orientation box.
        if (m_kind == 1) edited.orientation = m_values.orientation;
        m_values = edited;
        return 1;
    }
    AdvBlendOptions const& Values() const { return m_values; }
    short Kind() const { return m_kind; }

private:
    short m_kind;
    AdvBlendOptions m_values;
};
