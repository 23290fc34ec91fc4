// Catalog files: the text format of docs/catalogs.md.
#pragma once

#include <map>
#include <string>

#include "platform/types.h"

namespace locale {

struct CatalogTexts {
    UWORD version = 0;
    std::map<LONG, std::string> texts;  // ISO-8859-1, may hold NUL characters
};

// Parses a catalog's text. Lines that are not understood are skipped, so
// that one typing error costs one text, not the whole catalog.
CatalogTexts ParseCatalog(const std::string& file);

}  // namespace locale
