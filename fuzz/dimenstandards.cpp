// Random bytes as the system's and the user's dimension standards files (split at the first
// zero byte): the table must hold the nine built-in standards in place, unique ids and names,
// finite values, and a standard it saves must read back from a new table.
#include "model/dimensions/dimenstandards.h"
#include "foundation/base/strutil.h"
#include "foundation/basics/testing/scratchdir.h"
#include "model/dimensions/dimendefaults.h"
#include "model/filemgr/appfolders.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The trap ends the process at the broken condition, so the fuzzer keeps the input that caused it.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The lambda runs on the first call only, so the folders exist and the overrides are in place
// before any table is built; later calls return the same path.
const std::string& Root() {
    static const std::string root = [] {
        // A folder of the run's own, removed when it ends.
        static ScratchDir scratch("fuzz_dimenstandards_");
        const std::string r = scratch.Path();
        std::filesystem::create_directories(r + "user/Environ");
        FILE_OverrideBaseFolders(r + "user/", r + "all/", r + "app/");
        return r;
    }();
    return root;
}

// Opening with "wb" truncates, so a size of 0 still leaves an empty file and no text of an earlier
// input survives.
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Indexes 0 to 8 must hold ids 1 to 9 and refuse editing; a standard after them needs an id of 10
// or more and a valid name.
void CheckTable(const DimStdDefs& table) {
    Check(table.Qty() >= 9);
    for (long i = 0; i < table.Qty(); ++i) {
        const DimStdDefItem* item = table.Data(i);
        Check(item != nullptr);
        const DimenStruct& d = item->stdData;
        if (i < 9) {
            Check(d.dimStandard == i + 1);
            Check(!table.ItemIsEditable(i));
        } else {
            Check(d.dimStandard >= 10);
            Check(DimStdDefs::IsValidName(d.dimStdLabel));
        }
        for (double v :
             {d.textOffset, d.witnessOver, d.nextOffset, d.firstOffset, d.arrowLeader, d.witnessGap,
              d.tolTextPercent, d.arrowHeight, d.arrowWidth, d.tolUpper, d.tolLower, d.textHeight})
            Check(std::isfinite(v));
        Check(d.arrowType >= 1 && d.arrowType <= 8);
        Check(d.textPlacement <= 4);
        // Comparing with the earlier items alone covers each pair once. A nonzero STR_ICompare
        // counts as a match here, so zero is what passes.
        for (long j = 0; j < i; ++j) {
            const DimenStruct& e = table.Data(j)->stdData;
            Check(e.dimStandard != d.dimStandard);
            Check(!STR_ICompare(e.dimStdLabel, d.dimStdLabel, -1));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = Root();
    const std::string system = root + "user/Environ/SysDimen.ini";
    const std::string user = root + "user/Environ/StdDimen.ini";
    size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    WriteFile(system, data, split);
    // With 5 bytes and the zero at index 2, the system file gets bytes 0 and 1 and the user file
    // bytes 3 and 4. With no zero, the size is given as 0 instead of letting the unsigned
    // subtraction wrap.
    WriteFile(user, data + (split < size ? split + 1 : size), split < size ? size - split - 1 : 0);
    // This global outlives the call, so it is reset to make each input start from the same
    // defaults.
    gDimenData = DimenStruct{};

    {
        DimStdDefs table;
        CheckTable(table);
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.stdData, 3);
        item.stdData.SetDimStdLabel("Fuzz Saved Standard");
        // 0.625 is 5/8, exact in binary and short in decimal, which lets the check after reloading
        // use plain equality.
        item.stdData.textOffset = 0.625;
        item.editable = 1;
        // The add may be refused, but the table must stay consistent either way.
        const bool added = table.Add(item);
        CheckTable(table);
        if (added && table.WriteItemToIni(item)) {
            DimStdDefs reloaded;
            CheckTable(reloaded);
            const DimStdDefItem* back = reloaded.Data("Fuzz Saved Standard");
            Check(back != nullptr && back->stdData.textOffset == 0.625);
        }
    }
    std::remove(system.c_str());
    std::remove(user.c_str());
    // Removed as well, so that settings left there by one input can't reach the next.
    std::remove((root + "user/Environ/vq3Prefs.ini").c_str());
    return 0;
}
