// locale.library: the user's language, message catalogs in that language,
// and the locale's words.
//
// Programs open "locale.library" and take its interface "main", version 1;
// the calls are then ILocale->OpenCatalogA(...) and so on. The language
// follows the host's locale (LC_ALL, LC_MESSAGES, LANG). A catalog named
// "name.catalog" is read from LOCALE:Catalogs/<language>/name.catalog; its
// text format is described in docs/catalogs.md. Programs carry their texts
// in English, so an English locale opens no catalog.
#pragma once

#include "platform/exec.h"
#include "platform/tagitem.h"

struct Locale {
    STRPTR loc_LocaleName;    // "default"
    STRPTR loc_LanguageName;  // the drawer name of the language, e.g. "deutsch"
};

struct Catalog {
    STRPTR cat_Language;  // the language it was found for
    UWORD cat_Version;
};

// Tags of OpenCatalogA.
#define OC_TagBase (TAG_USER + 0x90000)
#define OC_Version (OC_TagBase + 3)  // the catalog's version must be this one; 0 takes any

// Ids of GetLocaleStr.
#define YESSTR 39
#define NOSTR 40

struct LocaleIFace {
    PLATFORM_INTERFACE_HEADER(LocaleIFace)

    // The catalog `name` for the locale's language (locale NULL: the
    // default locale); NULL when there is none, when the language is
    // English, or when its version is not the one asked for.
    PLATFORM_METHOD(LocaleIFace, struct Catalog*, OpenCatalogA, struct Locale* locale, CONST_STRPTR name,
                    const struct TagItem* tags)
    // The catalog's text of `id`, else `defaultString`; a NULL catalog
    // always gives `defaultString`.
    PLATFORM_METHOD(LocaleIFace, CONST_STRPTR, GetCatalogStr, const struct Catalog* catalog, LONG id,
                    CONST_STRPTR defaultString)
    // NULL is ignored.
    PLATFORM_METHOD(LocaleIFace, void, CloseCatalog, struct Catalog* catalog)
    // The locale named `name`; NULL opens the default one, the only one
    // there is here.
    PLATFORM_METHOD(LocaleIFace, struct Locale*, OpenLocale, CONST_STRPTR name)
    // The locale's text of `id` (YESSTR, NOSTR), NULL for other ids.
    PLATFORM_METHOD(LocaleIFace, CONST_STRPTR, GetLocaleStr, struct Locale* locale, ULONG id)
    // NULL is ignored.
    PLATFORM_METHOD(LocaleIFace, void, CloseLocale, struct Locale* locale)
};
