// Readers of the raster graphics in PCL and ESC/P 2 output, written from
// the two languages' commands, so that a test sees the picture a printer
// would print. Each gives the printed dots as a picture: a black plane
// as grey, cyan, magenta and yellow planes as their complements.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "printer_output.h"

// The dots of one raster, plane by plane, row by row; `dpi` as declared.
struct Raster {
    ULONG width = 0;
    ULONG dpi = 0;
    int planes = 1;
    std::vector<std::vector<std::vector<bool>>> rows;  // [row][plane][dot]

    RgbImage Picture() const {
        RgbImage image;
        image.width = width;
        image.height = ULONG(rows.size());
        for (const auto& row : rows) {
            for (ULONG x = 0; x < width; ++x) {
                if (planes == 1) {
                    UBYTE level = row[0][x] ? 0 : 255;
                    image.pixels.push_back({level, level, level});
                } else {
                    image.pixels.push_back(
                        {UBYTE(row[0][x] ? 0 : 255), UBYTE(row[1][x] ? 0 : 255), UBYTE(row[2][x] ? 0 : 255)});
                }
            }
        }
        return image;
    }
};

inline std::vector<bool> Dots(const std::string& data, size_t at, size_t bytes, ULONG width) {
    std::vector<bool> dots(width);
    for (ULONG x = 0; x < width && x / 8 < bytes; ++x) dots[x] = (UBYTE(data[at + x / 8]) >> (7 - x % 8)) & 1;
    return dots;
}

// PCL: ESC *t#R resolution, ESC *r#S width, ESC *r-3U three planes,
// ESC *b#V a plane and ESC *b#W a row's last plane, each with # bytes.
// Combined commands (lower case letters) are read one by one.
inline Raster ReadPcl(const std::string& data) {
    Raster raster;
    std::vector<std::vector<bool>> row;
    for (size_t at = 0; at < data.size();) {
        if (data[at++] != '\033' || at + 1 >= data.size()) continue;
        char family = data[at], group = data[at + 1];
        if (family != '*' && family != '&' && family != '(') continue;
        at += 2;
        bool more = true;
        while (more && at < data.size()) {
            size_t start = at;
            while (at < data.size() && (std::isdigit(UBYTE(data[at])) || data[at] == '-' || data[at] == '.')) ++at;
            long value = std::strtol(data.substr(start, at - start).c_str(), nullptr, 10);
            char letter = data[at++];
            more = std::islower(UBYTE(letter));
            char command = char(std::toupper(UBYTE(letter)));
            if (family == '*' && group == 't' && command == 'R') raster.dpi = ULONG(value);
            if (family == '*' && group == 'r' && command == 'S') raster.width = ULONG(value);
            if (family == '*' && group == 'r' && command == 'U') raster.planes = value == -3 ? 3 : 1;
            if (family == '*' && group == 'b' && (command == 'V' || command == 'W')) {
                row.push_back(Dots(data, at, size_t(value), raster.width));
                at += size_t(value);
                if (command == 'W') {
                    raster.rows.push_back(row);
                    row.clear();
                }
            }
        }
    }
    return raster;
}

// ESC/P 2: ESC ( U the unit (m/3600 inch), ESC r the colour, ESC . 0 v h
// m nL nH a band of m dot rows, ESC ( v the paper moved down in units.
inline Raster ReadEscp2(const std::string& data) {
    Raster raster;
    ULONG unit = 0, y = 0;
    std::map<ULONG, std::map<int, std::vector<bool>>> rows;  // y → colour → dots
    int colour = 0;
    for (size_t at = 0; at + 1 < data.size();) {
        if (data[at++] != '\033') continue;
        char command = data[at++];
        if (command == '(' && data[at] == 'U') {
            unit = UBYTE(data[at + 3]);
            raster.dpi = 3600 / unit;
            at += 4;
        } else if (command == '(' && data[at] == 'v') {
            y += UBYTE(data[at + 3]) | UBYTE(data[at + 4]) << 8;
            at += 5;
        } else if (command == 'r') {
            colour = UBYTE(data[at++]);
        } else if (command == '.') {
            ULONG height = UBYTE(data[at + 3]);
            raster.width = UBYTE(data[at + 4]) | UBYTE(data[at + 5]) << 8;
            at += 6;
            size_t bytes = (raster.width + 7) / 8;
            for (ULONG band = 0; band < height; ++band, at += bytes) {
                rows[y + band][colour] = Dots(data, at, bytes, raster.width);
            }
        }
    }
    for (auto& [row, colours] : rows) {
        if (colours.count(2)) {
            raster.planes = 3;
            raster.rows.push_back({colours[2], colours[1], colours[4]});  // cyan, magenta, yellow
        } else {
            raster.rows.push_back({colours[0]});
        }
    }
    return raster;
}
