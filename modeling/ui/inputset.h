#pragma once
// LEAST FORM of the input sets, until point input from the drawing is built: a set knows the
// controls it uses, whether it is enabled and advances, and a subclass answers its input.

#include "modeling/macfiles/sys_getevent.h"

#include <algorithm>
#include <vector>

class kvoControl;

class kvoInputSet {
public:
    virtual ~kvoInputSet() = default;

    virtual short Activate(short on) {
        m_active = on;
        return 1;
    }
    virtual short ActivateControl(unsigned id) {
        m_activeControl = id;
        return 1;
    }
    // Collects input; non-zero when a value was completed. This form takes no points: it lets
    // one event through (so the dialog stays alive) and completes nothing.
    virtual short GetInputData() {
        short x = 0, y = 0, button = 0, win = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
        return 0;
    }
    virtual short GetType() const { return m_type; }

    short UsesControl(const kvoControl* c) const {
        return c && std::find(m_controls.begin(), m_controls.end(), c) != m_controls.end();
    }
    void AddControl(kvoControl* c) { m_controls.push_back(c); }
    short IsEnabled() const { return m_enabled; }
    void Enable(short on) { m_enabled = on; }
    short Advances() const { return m_advance; }
    void SetAdvance(short on) { m_advance = on; }

    short m_active = 0;
    unsigned m_activeControl = 0;
    short m_type = 1;

private:
    std::vector<kvoControl*> m_controls;
    short m_enabled = 1;
    short m_advance = 0;
};
