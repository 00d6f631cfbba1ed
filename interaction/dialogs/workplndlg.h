#pragma once
// The Define Work Plane dialog: a work plane's origin, normal and X direction typed, and
// optionally its name. The caller builds the plane's frame from what comes back.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

class kvoInputSet;

class kvoWorkPlnDlgC : public kvoDialog {
public:
    enum : unsigned { kName = 102, kOriginX = 104, kNormalX = 110, kXDirX = 116 };
    // options: 1 shows the name row, 2 keeps the name from being edited, 4 the editing caption.
    kvoWorkPlnDlgC(unsigned options, unsigned flags);
    ~kvoWorkPlnDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    // The name, cut to 127 characters; null leaves it empty.
    void SetName(const char* name);
    // Copies the name into dst (cut to len - 1) and answers dst; without dst or len, the
    // dialog's own buffer.
    const char* GetName(char* dst, unsigned len) const;

    // The origin in the user's length unit, the normal and the X direction; after OK the
    // directions are unit vectors, or (0, 0, 0) for a zero vector.
    Pt3D origin{0, 0, 0};
    Pt3D normal{0, 0, 0};
    Pt3D xDir{0, 0, 0};

private:
    void _SetWorkingPlane();

    short m_nameRow;
    short m_nameFixed;
    char m_name[128] = {};
    kvoInputSet* m_sets[3] = {};
};
