#pragma once
// The system clipboard's pictures: flavours by media type, offered on the desktop's CLIPBOARD
// selection when an X display is open (sys_xselection.h) and held in the process without one;
// a picture goes on as PNG (the picture flavour) and as one PDF page.

#include <cstddef>
#include <string>
#include <vector>

struct SysImage;

inline constexpr const char* kSysPdfFlavour = "application/pdf";
inline constexpr const char* kSysPictureFlavour = "image/png";

void SYS_ClearClipboard();
void SYS_PutClipboardFlavour(const std::string& type, std::vector<unsigned char> data);
// False (data emptied) when the clipboard holds no such flavour.
bool SYS_GetClipboardFlavour(const std::string& type, std::vector<unsigned char>* data);
// Whether the clipboard holds a picture that pasting turns into a picture entity.
bool SYS_ClipboardHoldsPicture();
// Whether another program of the desktop has put its content on the clipboard since this one
// last did.
bool SYS_ClipboardFromOtherProgram();

// Replaces the clipboard's content by the image as PNG and as a PDF page of its size (one
// point a pixel); false, with the clipboard as it was, when either cannot be made.
bool SYS_PutImageOnClipboard(const SysImage* image);
// The image of PNG data; null for data that is no PNG image.
SysImage* SYS_ImageFromPNGData(const unsigned char* data, size_t size);

// The text-edit boxes read and write the clipboard's text directly, so switching applications
// has nothing to exchange.
void TEFromScrap();
void TEToScrap();
