#pragma once
// The progress window of a DXF import or export: two labels and two bars (0 to 1). It is a
// dialog, above this layer: the DXF filter installs its maker; the window goes when freed.

#include <functional>
#include <memory>
#include <string>

class DxfProgress {
public:
    virtual ~DxfProgress() = default;
    virtual void SetLabel1(const std::string& text) = 0;
    virtual void SetLabel2(const std::string& text) = 0;
    virtual void SetProgressVal1(double value) = 0;
    virtual void SetProgressVal2(double value) = 0;
};

// Makes the window; empty (no window) unless the filter set it.
inline std::function<std::unique_ptr<DxfProgress>()>& DXF_ProgressWindow() {
    static std::function<std::unique_ptr<DxfProgress>()> make;
    return make;
}
