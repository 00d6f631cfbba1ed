// Sewing faces on Open CASCADE's sewing and solid making.
#include "foundation/kernel/api_sew_faces.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

// Both results are gathered in locals and handed over only on success, so a failed call leaves
// body and closed as the caller had them.
outcome api_sew_faces(int count, FACE* faces[], double tol, BODY*& body, bool& closed) {
    BODY* made = nullptr;
    bool solid = false;
    const outcome r = kernel::run_api("api_sew_faces", [&] {
        if (count < 1 || !faces) kernel::fail(NULL_ARGUMENT, "no faces");
        // Written as a negation so that NaN is refused too; tol <= 0.0 would let it through.
        if (!(tol > 0.0)) kernel::fail(BAD_ARGUMENT, "tolerance");
        BRepBuilderAPI_Sewing sewing(tol);
        for (int i = 0; i < count; ++i) {
            if (!faces[i]) kernel::fail(NULL_ARGUMENT, "no face");
            const TopoDS_Shape s = kernel::shape_of(faces[i]);
            if (s.IsNull() || s.ShapeType() != TopAbs_FACE) {
                kernel::fail(WRONG_ENTITY_TYPE, "not a face", faces[i]);
            }
            sewing.Add(s);
        }
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) kernel::fail(ALGORITHM_FAILED, "sewing");
        // The shell kept is the last one found, which matters only when it is the sole one: faces
        // of two separate boxes give shells == 2 and stay a sheet, with closed false.
        int shells = 0;
        TopoDS_Shell shell;
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next(), ++shells)
            shell = TopoDS::Shell(ex.Current());
        TopoDS_Shape result = sewn;
        // The count is tested first, so IsClosed is not asked about the null shell left when
        // sewing yields none.
        if (shells == 1 && BRep_Tool::IsClosed(shell)) {
            BRepBuilderAPI_MakeSolid maker(shell);
            if (maker.IsDone()) {
                ShapeFix_Solid fix(maker.Solid());
                fix.Perform();
                const TopoDS_Shape fixed = fix.Solid();
                // A solid that is null or invalid after fixing is dropped: result stays the sewn
                // shape and solid stays false.
                if (!fixed.IsNull() && BRepCheck_Analyzer(fixed).IsValid()) {
                    result = fixed;
                    solid = true;
                }
            }
        }
        made = kernel::create_body(result);
    });
    if (r.ok()) {
        body = made;
        closed = solid;
    }
    return r;
}
