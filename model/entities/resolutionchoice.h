#pragma once
// What the resolution command asks of its dialog: each selected object's values merged in, the
// dialog run, and each value read back with whether the user changed it. The dialogs install
// the real one (DLG_InstallViewDialogs); without one the command is cancelled.

#include <functional>
#include <memory>

class ResolutionChoice {
public:
    virtual ~ResolutionChoice() = default;
    virtual void MergeResolution(unsigned char level) = 0;
    virtual void MergeUVSil(unsigned short u, unsigned short v, short silhouettes,
                            short precise) = 0;
    virtual void MergeEvenDistribution(short even) = 0;
    // 1 after OK, 0 after Cancel.
    virtual short Manage() = 0;
    virtual unsigned char GetResolution(short* changed) const = 0;
    virtual unsigned short GetU(short* changed) const = 0;
    virtual unsigned short GetV(short* changed) const = 0;
    virtual short GetShowSilhouettes(short* changed) const = 0;
    virtual short GetDoPrecise(short* changed) const = 0;
    virtual short GetEvenDistribution(short* changed) const = 0;
};

using ResolutionChoiceMaker = std::function<std::unique_ptr<ResolutionChoice>()>;
ResolutionChoiceMaker& ENTLIST_ResolutionDialogSlot();
