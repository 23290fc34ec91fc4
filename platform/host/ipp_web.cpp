// The IPP printer's web resources (ipp_web.h).
#include "host/ipp_web.h"

#include "icon/icon_picture.h"

namespace ipp {

namespace {

const char* const page =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Spoolsteward</title></head>\n"
    "<body><h1>Spoolsteward</h1>\n"
    "<p>The printer of this machine's Spoolsteward queue: every job printed here waits in Spoolsteward's "
    "window until it is printed on the printer of the printer preferences.</p>\n"
    "<p>The machine cannot see the printer's toner, ink or paper.</p>\n"
    "</body></html>\n";

struct Box {
    int left, top, right, bottom;  // in 48ths of the side
    UBYTE red, green, blue;
};

// A printer seen from the front: paper standing out of its top, its body,
// the slot, a sheet coming out and a lamp.
const Box printer[] = {
    {12, 4, 36, 22, 250, 250, 250},   // the paper in the feed
    {4, 18, 44, 38, 96, 104, 120},    // the body
    {10, 30, 38, 33, 32, 36, 44},     // the slot
    {12, 32, 36, 44, 250, 250, 250},  // the sheet out
    {38, 21, 41, 24, 80, 200, 96},    // the lamp
};

icon::Picture PrinterPicture(int side) {
    icon::Picture picture;
    picture.width = static_cast<UWORD>(side);
    picture.height = static_cast<UWORD>(side);
    picture.rgba.assign(static_cast<size_t>(side) * side * 4, 0);  // transparent
    for (const Box& box : printer) {
        for (int y = box.top * side / 48; y < box.bottom * side / 48; ++y) {
            for (int x = box.left * side / 48; x < box.right * side / 48; ++x) {
                UBYTE* pixel = &picture.rgba[(static_cast<size_t>(y) * side + x) * 4];
                pixel[0] = box.red;
                pixel[1] = box.green;
                pixel[2] = box.blue;
                pixel[3] = 255;
            }
        }
    }
    return picture;
}

}  // namespace

std::string PrinterIconPath(int side) {
    return "/icon-" + std::to_string(side) + ".png";
}

bool WebResource(const std::string& target, WebAnswer* answer) {
    if (target == "/") {
        answer->contentType = "text/html; charset=utf-8";
        answer->body = page;
        return true;
    }
    for (int side : kPrinterIconSides) {
        if (target != PrinterIconPath(side)) continue;
        answer->contentType = "image/png";
        return icon::EncodePng(PrinterPicture(side), answer->body);
    }
    return false;
}

}  // namespace ipp
