// The message catalog and the yes/no button text.
#include "core/catalog.h"

#include <cstring>

#include "core/builtin_texts.h"
#include "core/format_text.h"
#include "core/libraries.h"

namespace {

CONST_STRPTR const kBuiltInYesNo = "Yes|No";

constexpr ULONG kCatalogVersion = 4;

Catalog* catalog = nullptr;

}  // namespace

char yesNoText[32] = "Yes|No";

void OpenMessages() {
    std::strcpy(yesNoText, kBuiltInYesNo);
    if (!ILocale) return;
    const TagItem tags[] = {{OC_Version, kCatalogVersion}, {TAG_DONE, 0}};
    catalog = ILocale->OpenCatalogA(nullptr, "spoolsteward.catalog", tags);

    Locale* locale = ILocale->OpenLocale(nullptr);
    if (!locale) return;
    CONST_STRPTR yes = ILocale->GetLocaleStr(locale, YESSTR);
    CONST_STRPTR no = ILocale->GetLocaleStr(locale, NOSTR);
    // Each word is cut to 15 characters so that both always fit the
    // buffer, whatever a locale calls them.
    if (yes && no) FormatText(yesNoText, "%.15s|%.15s", yes, no);
    ILocale->CloseLocale(locale);
}

CONST_STRPTR GetString(LONG id) {
    CONST_STRPTR builtin = id >= 0 && id <= MSG_LAST ? builtinTexts[id] : nullptr;
    if (!catalog || !ILocale) return builtin;
    return ILocale->GetCatalogStr(catalog, id, builtin);
}

void CloseMessages() {
    if (catalog && ILocale) ILocale->CloseCatalog(catalog);
    catalog = nullptr;
}
