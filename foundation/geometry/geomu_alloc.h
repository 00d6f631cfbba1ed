#pragma once
// Arrays for the geometric utilities, from checked allocation: new lists that belong to the
// caller (released with SafeFree) and scoped work copies of the size a call needs.

#include "foundation/base/safemalloc.h"

#include <climits>

// n elements (at least one), or null when n is negative, too large or the memory cannot be had.
template <class T> T* GEOMU_AllocArray(long n, long tag) {
    if (n < 0 || n > LONG_MAX / static_cast<long>(sizeof(T)) - 1) return nullptr;
    long bytes = (n > 0 ? n : 1) * static_cast<long>(sizeof(T));
    return reinterpret_cast<T*>(SafeMalloc(bytes, tag));
}

// A work array released when it goes out of scope.
template <class T> class GeomuWorkArray {
public:
    explicit GeomuWorkArray(long n) : p_(GEOMU_AllocArray<T>(n, SAFE_TAG_WORK_BUFFER)) {}
    ~GeomuWorkArray() { SafeFree(reinterpret_cast<long*>(p_)); }
    GeomuWorkArray(GeomuWorkArray const&) = delete;
    GeomuWorkArray& operator=(GeomuWorkArray const&) = delete;

    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T& operator[](long i) const { return p_[i]; }

private:
    T* p_;
};
