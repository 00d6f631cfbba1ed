// The clipboard's picture flavours and their PNG and PDF forms, made with Cairo.
#include "platform/system/sys_clipboard.h"

#include "platform/system/sys_quartz.h"
#include "platform/system/sys_xselection.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <map>

namespace {

// The flavours this program last put on the clipboard, by media type. They stay here while another
// program owns the selection, but OtherOwner then steers the reads to the desktop instead.
SysFlavours& Store() {
    static SysFlavours store;
    return store;
}

// The desktop's selection holds another program's content: ours is out of date.
bool OtherOwner() {
    return XSEL_Active() && !XSEL_Owned();
}

// Cairo hands its output over in pieces, so each one is added at the end of the vector that
// closure points to. That vector has to outlive the surface writing to it.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct ReadState {
    const unsigned char* data;
    size_t size, at = 0;
};

// A read is all or nothing: asking for more than is left fails, which makes Cairo give up on
// truncated PNG data. As at never passes size, the subtraction cannot wrap.
cairo_status_t Take(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<ReadState*>(closure);
    if (length > r->size - r->at) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->data + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void SYS_ClearClipboard() {
    Store().clear();
    // The emptied store is offered only while the selection is ours, so clearing leaves another
    // program's content alone.
    if (XSEL_Active() && XSEL_Owned()) XSEL_Offer(Store());
}

// Sets one flavour and offers the whole store again, so flavours put earlier go along with it. New
// content therefore starts with SYS_ClearClipboard.
void SYS_PutClipboardFlavour(const std::string& type, std::vector<unsigned char> data) {
    Store()[type] = std::move(data);
    if (XSEL_Active()) XSEL_Offer(Store());
}

// data may be null to ask only whether a flavour of our own is there.
bool SYS_GetClipboardFlavour(const std::string& type, std::vector<unsigned char>* data) {
    if (OtherOwner()) return XSEL_Fetch(type, data);
    const auto it = Store().find(type);
    if (data) data->clear();
    if (it == Store().end()) return false;
    if (data) *data = it->second;
    return true;
}

bool SYS_ClipboardHoldsPicture() {
    if (OtherOwner()) {
        for (const std::string& type : XSEL_Targets())
            if (type == kSysPictureFlavour) return true;
        return false;
    }
    return Store().count(kSysPictureFlavour) > 0;
}

bool SYS_ClipboardFromOtherProgram() {
    return OtherOwner();
}

bool SYS_PutImageOnClipboard(const SysImage* image) {
    if (!image) return false;
    cairo_surface_t* s = SYS_ImageSurface(const_cast<SysImage*>(image));
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (w <= 0 || h <= 0) return false;
    std::vector<unsigned char> png, pdf;
    if (cairo_surface_write_to_png_stream(s, Append, &png) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_t* page = cairo_pdf_surface_create_for_stream(Append, &pdf, w, h);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishing writes the end of the PDF through Append, so the status and pdf are complete only
    // after this call.
    cairo_surface_finish(page);
    const bool ok = cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(page);
    if (!ok || pdf.empty()) return false;
    // Both forms exist by now; an earlier failure has returned with the clipboard untouched.
    SYS_ClearClipboard();
    SYS_PutClipboardFlavour(kSysPictureFlavour, std::move(png));
    SYS_PutClipboardFlavour(kSysPdfFlavour, std::move(pdf));
    return true;
}

SysImage* SYS_ImageFromPNGData(const unsigned char* data, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return nullptr;
    ReadState r{data, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(Take, &r);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The decoded surface is only a source: its pixels are painted into a new SysImage, and it is
    // released even when no image could be made.
    SysImage* image = SYS_NewImage(w, h);
    if (image) {
        cairo_t* cr = cairo_create(SYS_ImageSurface(image));
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(s);
    return image;
}

void TEFromScrap() {}
void TEToScrap() {}
