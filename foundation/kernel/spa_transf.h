#pragma once
// Affine transforms of the modeler. A transform maps a row vector p to p * A * s + t, with A
// the linear part, s a uniform scale factor and t the translation. T1 * T2 applies T1 first.

#include "foundation/kernel/spa_values.h"

class SPAtransf {
public:
    SPAtransf(); // identity

    // The linear part without the uniform scale factor, by row and column.
    double affine(int row, int col) const { return m_[row][col]; }
    double scaling() const { return s_; }
    const SPAvector& translation() const { return t_; }

    bool identity() const { return identity_; }
    bool rotate() const { return rotate_; }
    // True when the transform turns space inside out (its linear part has a negative determinant).
    bool reflect() const { return reflect_; }
    bool shear() const { return shear_; }
    // True when the linear part cannot be inverted (a zero scale, for instance).
    bool singular() const;

    // The inverse; the identity for a singular transform.
    SPAtransf inverse() const;

    friend SPAtransf operator*(const SPAtransf& first, const SPAtransf& second);
    friend SPAtransf restore_transf(const double affine[3][3], const SPAvector& translation,
                                    double scaling, bool rotate, bool reflect, bool shear);

private:
    void update_flags();

    double m_[3][3];
    SPAvector t_;
    double s_ = 1.0;
    bool identity_ = true, rotate_ = false, reflect_ = false, shear_ = false;
};

SPAposition operator*(const SPAposition& p, const SPAtransf& t);
SPAvector operator*(const SPAvector& v, const SPAtransf& t);           // no translation
SPAunit_vector operator*(const SPAunit_vector& v, const SPAtransf& t); // renormalised

SPAtransf translate_transf(const SPAvector& v);
// Right-handed rotation by angle (radians) about an axis through the origin.
SPAtransf rotate_transf(double angle, const SPAvector& axis);
SPAtransf scale_transf(double s);
SPAtransf scale_transf(double sx, double sy, double sz);
// Reflection in the plane through the origin with the given normal.
SPAtransf reflect_transf(const SPAvector& normal);
// Carries the origin to `origin` and the x and y axes to `x_axis` and `y_axis` (y is made
// perpendicular to x; z is x * y).
SPAtransf coordinate_transf(const SPAposition& origin, const SPAunit_vector& x_axis,
                            const SPAunit_vector& y_axis);
// A transform from its parts. The reflection flag follows the matrix (a negative determinant
// of affine * scaling), whatever `reflect` says; the other flags are kept as given.
SPAtransf restore_transf(const double affine[3][3], const SPAvector& translation, double scaling,
                         bool rotate, bool reflect, bool shear);
