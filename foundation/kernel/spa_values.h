#pragma once
// Value types of the modeler: positions, vectors, unit vectors, parameter pairs, intervals and
// boxes. Positions and vectors are row vectors (they are transformed as p * T).

class SPAvector;

class SPAposition {
public:
    constexpr SPAposition() = default;
    constexpr SPAposition(double x, double y, double z) : c_{x, y, z} {}

    double x() const { return c_[0]; }
    double y() const { return c_[1]; }
    double z() const { return c_[2]; }
    double coordinate(int i) const { return c_[i]; }
    void set_x(double v) { c_[0] = v; }
    void set_y(double v) { c_[1] = v; }
    void set_z(double v) { c_[2] = v; }
    void set_coordinate(int i, double v) { c_[i] = v; }

    SPAposition& operator+=(const SPAvector& v);
    SPAposition& operator-=(const SPAvector& v);

private:
    double c_[3] = {0.0, 0.0, 0.0};
};

class SPAvector {
public:
    constexpr SPAvector() = default;
    constexpr SPAvector(double x, double y, double z) : c_{x, y, z} {}

    double x() const { return c_[0]; }
    double y() const { return c_[1]; }
    double z() const { return c_[2]; }
    double component(int i) const { return c_[i]; }
    void set_x(double v) { c_[0] = v; }
    void set_y(double v) { c_[1] = v; }
    void set_z(double v) { c_[2] = v; }
    void set_component(int i, double v) { c_[i] = v; }

    double len() const;
    double len_sq() const { return c_[0] * c_[0] + c_[1] * c_[1] + c_[2] * c_[2]; }
    bool is_zero(double tol) const { return len_sq() <= tol * tol; }

    SPAvector& operator+=(const SPAvector& v);
    SPAvector& operator-=(const SPAvector& v);
    SPAvector& operator*=(double s);
    SPAvector& operator/=(double s);

private:
    double c_[3] = {0.0, 0.0, 0.0};
};

// A vector of length 1, normalised on construction; a zero vector stays zero.
class SPAunit_vector {
public:
    constexpr SPAunit_vector() : c_{0.0, 0.0, 1.0} {}
    SPAunit_vector(double x, double y, double z);
    explicit SPAunit_vector(const SPAvector& v) : SPAunit_vector(v.x(), v.y(), v.z()) {}

    double x() const { return c_[0]; }
    double y() const { return c_[1]; }
    double z() const { return c_[2]; }
    double component(int i) const { return c_[i]; }
    operator SPAvector() const { return SPAvector(c_[0], c_[1], c_[2]); } // NOLINT

private:
    double c_[3];
};

class SPApar_pos {
public:
    constexpr SPApar_pos() = default;
    constexpr SPApar_pos(double u, double v) : u(u), v(v) {}
    double u = 0.0;
    double v = 0.0;
};

// A closed interval [start, end]; an interval made with start > end is empty.
class SPAinterval {
public:
    constexpr SPAinterval() : lo_(1.0), hi_(0.0) {} // empty
    constexpr SPAinterval(double start, double end) : lo_(start), hi_(end) {}

    double start_pt() const { return lo_; }
    double end_pt() const { return hi_; }
    double mid_pt() const { return 0.5 * (lo_ + hi_); }
    double length() const { return empty() ? 0.0 : hi_ - lo_; }
    bool empty() const { return lo_ > hi_; }
    bool contains(double t) const { return !empty() && t >= lo_ && t <= hi_; }

private:
    double lo_, hi_;
};

// The interval run backwards: [-end, -start] (a parameter range seen from a reversed edge).
SPAinterval operator-(const SPAinterval& i);

// An axis-aligned box; the default box is empty.
class SPAbox {
public:
    SPAbox() = default;
    explicit SPAbox(const SPAposition& p) : lo_(p), hi_(p), empty_(false) {}
    SPAbox(const SPAposition& a, const SPAposition& b); // any two opposite corners

    bool empty() const { return empty_; }
    const SPAposition& low() const { return lo_; }
    const SPAposition& high() const { return hi_; }
    SPAposition mid() const;
    SPAinterval x_range() const;
    SPAinterval y_range() const;
    SPAinterval z_range() const;
    bool contains(const SPAposition& p) const;

    SPAbox& operator|=(const SPAposition& p);
    SPAbox& operator|=(const SPAbox& b);

private:
    SPAposition lo_, hi_;
    bool empty_ = true;
};

SPAbox operator|(const SPAbox& a, const SPAbox& b);

SPAposition operator+(const SPAposition& p, const SPAvector& v);
SPAposition operator+(const SPAvector& v, const SPAposition& p);
SPAposition operator-(const SPAposition& p, const SPAvector& v);
SPAvector operator-(const SPAposition& a, const SPAposition& b);

SPAvector operator+(const SPAvector& a, const SPAvector& b);
SPAvector operator-(const SPAvector& a, const SPAvector& b);
SPAvector operator-(const SPAvector& v);
SPAvector operator*(double s, const SPAvector& v);
SPAvector operator*(const SPAvector& v, double s);
SPAvector operator/(const SPAvector& v, double s);
// The modeler's conventions: % is the dot product, * between two vectors the cross product.
double operator%(const SPAvector& a, const SPAvector& b);
SPAvector operator*(const SPAvector& a, const SPAvector& b);

SPAunit_vector normalise(const SPAvector& v);
double distance_to_point(const SPAposition& a, const SPAposition& b);
