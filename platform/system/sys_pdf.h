#pragma once
// PDF data drawn into bitmaps: the first page of a PDF document held in memory (pasted PDF
// data, picture entities) rendered through poppler.

#include "platform/system/sys_quartz.h"

#include <cstddef>

// Opens the PDF data, takes page 1, returns its media box (origin 0, size in points) in rect
// and, when context is not null, draws the page into it (its drawing state kept). False when
// the data is no PDF document or has no page (rect then stays as it was).
bool Q2D_DrawPDFDataToContext(CGContextRef context, const unsigned char* pdfData, size_t size,
                              CGRect* rect);
// Page 1 drawn into a bitmap of its media box's size (one pixel a point, transparent where the
// page draws nothing), as an independent image in image. False (image unchanged) when the data
// is no PDF document, the page is empty or too large, or memory runs out.
bool Q2D_DrawPDFDataToCGImage(CGImageRef* image, const unsigned char* pdfData, size_t size,
                              CGRect* rect);
