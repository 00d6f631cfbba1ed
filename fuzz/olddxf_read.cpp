// Random bytes as a DXF file for the older translator's toolkit binding: it either refuses them
// with a described error or serves every table and entity as records, blobs read to their end;
// the DXF line reader of the file callbacks splits the same bytes. Nothing crashes or hangs.
#include "model/exchange/olddxf/adtoolkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void ReadBlob(AdBlobAddr address) {
    AdBlob blob = adStartBlobRead(address);
    if (!blob) return;
    unsigned char byte;
    while (adReadBlobByte(blob, &byte)) {
    }
    adEndBlobRead(blob);
}

void WalkList(AdEntityList list, AdEntHeader* h, AdEntity* e) {
    adStartEntityGet(list);
    while (adGetEntity(list, h, e) == 1) {
        ReadBlob(e->blob);
        if (AdBlob x = adStartBlobRead(h->xdblob)) {
            AdXData item;
            while (adReadExtendeddata(x, &item)) {
            }
            adEndBlobRead(x);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[] = "/tmp/qm-fuzz-olddxf-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    if (FILE* f = odior_fopen(path)) {
        char line[64];
        while (odior_fgetdxfline(line, sizeof line, f)) {
        }
        odior_fclose(f);
    }
    short error = 0;
    adInitAd2("adinit.dat", &error);
    if (AdDwgHandle d = adLoadFile(path, 1, 1)) {
        AdTable t;
        AdEntHeader h;
        AdEntity e;
        adStartLayerGet(d);
        while (adGetLayer(d, &t)) {
        }
        adStartBlockheaderGet(d);
        while (adGetBlockheader(d, &t))
            WalkList(t.entitylist, &h, &e);
        AdHandle space;
        for (short which = 0; which < 2; ++which) {
            adGetBlockHandle(d, space, which);
            WalkList(adEntityList(d, space), &h, &e);
        }
        adCloseFile(d);
    } else if (!adErrorStr(adError())[0]) {
        std::abort();
    }
    adCloseAd2();
    unlink(path);
    return 0;
}
