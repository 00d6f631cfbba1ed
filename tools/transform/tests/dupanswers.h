#pragma once
// The spherical and cylindrical duplicate dialogs answered as a user would fill them: the test
// edits the tool's values, which are then put into the shown dialog before it ends.

#include "interaction/dialogs/cylindupdlg.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/dialogs/spherdupdlg.h"
#include "platform/dialogs/msgbox.h"

// Whether the dialog's associative box stands where the user can reach it.
inline short AssocReachable(kvoDialog& d, unsigned id) {
    kvoRect r;
    return d.GetControlBounds(id, r) && r.left < 3000 ? 1 : 0;
}

template <class F> DLG_SpherDupResponder SphereAnswer(F edit) {
    return [edit](kvoSpherDupDlgC& d) -> short {
        SpherDupValues v;
        v.assocEnabled = AssocReachable(d, kvoSpherDupDlgC::kAssoc);
        const short ok = edit(v);
        d.verCount = unsigned(v.vCopies);
        d.horCount = unsigned(v.hCopies);
        d.SetVerStepAngle(v.vStep);
        d.SetHorStepAngle(v.hStep);
        d.center = v.centre;
        d.reference = v.ref1;
        d.meridian = v.ref2;
        d.assoc = v.assoc;
        return ok;
    };
}

template <class F> DLG_CylDupResponder CylinderAnswer(F edit) {
    return [edit](kvoCylinDupDlgC& d) -> short {
        CylDupValues v;
        v.assocEnabled = AssocReachable(d, kvoCylinDupDlgC::kAssoc);
        const short ok = edit(v);
        d.count = unsigned(v.copies);
        d.SetNumRings(unsigned(v.levels));
        d.SetStepAngle(v.step);
        d.SetSpacing(v.spacing);
        d.SetTurnAngle(v.turn);
        d.SetGridCheck(v.grid);
        d.center = v.centre;
        d.assoc = v.assoc;
        return ok;
    };
}
