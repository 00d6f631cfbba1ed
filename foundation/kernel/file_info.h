#pragma once
// What every save writes into its header (the product id and the units) and which version of the
// data it writes. These settings are process-wide and outlive a session; a save takes them as
// they are when it runs.

#include <string>

#include "foundation/kernel/outcome.h"

// The version of the modeler layer itself, which saves write unless told otherwise.
int get_major_version();
int get_minor_version();
// The version of the solid-modelling library beneath the layer (major, minor, maintenance).
void get_library_version(int& major, int& minor, int& maintenance);

// Sets the version later saves write: 1.0 up to the layer's own version (BAD_ARGUMENT otherwise).
outcome api_save_version(int major, int minor);
// The version later saves write.
void get_save_version(int& major, int& minor);

// The fields api_set_file_info takes.
inline constexpr unsigned long FileIdent = 0x01;
inline constexpr unsigned long FileUnits = 0x02;

class FileInfo {
public:
    // The product that wrote the data ("" when unknown).
    const char* product_id() const { return product_id_.c_str(); }
    void set_product_id(const char* id) { product_id_ = id ? id : ""; }
    // Millimetres per model unit; -1 when none is known (a restored file that gave none). A
    // restored header's value is kept as it was, also when it is not positive.
    double units() const { return units_; }
    void set_units(double mm) { units_ = mm; }

private:
    std::string product_id_;
    double units_ = -1.0;
};

outcome api_get_file_info(FileInfo& info);
// Takes the fields of `info` that `fields` selects. Units must be finite and positive
// (BAD_ARGUMENT, and nothing is taken).
outcome api_set_file_info(unsigned long fields, const FileInfo& info);
// The current settings, for the storage codec.
const FileInfo& get_file_info();
// The units a restored header gave (-1 for none), for the storage codec.
void set_restored_units(double mm);
