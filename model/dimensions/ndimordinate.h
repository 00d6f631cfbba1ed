#pragma once
// Ordinate dimensions (subtypes 96 to 98): the distance of a point from an origin along one
// plane axis, shown at the end of a jogged leader. A series shares the origin ordinate's point:
// every later ordinate has a parent link of kind 46 to it.

#include "model/dimensions/ndim.h"

class kvoList;

inline constexpr short kDimLinkOrdinateOrigin = 46;

class OrdinateDim : public DimenClass {
public:
    OrdinateDim();
    explicit OrdinateDim(DimenStruct const* data);
    short Modify(short mode, Matrix4 m, Pt3D* pick) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    void SetWidth(double w) { dimData.firstOffset = w; }
    double GetWidth() const { return dimData.firstOffset; }
};

// The unsigned distance from point 0 (the origin ordinate's when linked) to point 1 along the
// measuring axis; an origin ordinate's point 1 becomes its point 0 and its value 0.
double ORD_GetValue(DimenClass* dim);
short ORD_Regen(DimenClass* dim);
// The leader's four display points; none with fewer than 3 defining points.
void ORD_CalcDisplayPts(DimenClass* dim);
void ORD_Draw(DimenClass* dim, short mode);
void ORD_Explode(DimenClass* dim, kvoList& out);
short ORD_PositionText(DimenClass* dim);
