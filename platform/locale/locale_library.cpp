// locale.library: the default locale from the host's language, and
// catalogs read from LOCALE:Catalogs/<language>/.
//
// Note: the platform's locale comes from the user's locale preferences and
// offers several preferred languages; the stand-in takes one language from
// the host's locale settings and knows only the default locale.
#include "locale/locale_library.h"

#include <new>
#include <string>

#include "exec/kernel.h"
#include "locale/catalog_file.h"
#include "locale/languages.h"
#include "platform/locale.h"
#include "platform/utility.h"
#include "prefs/dos_text_file.h"
#include "utility/tag_lists.h"

namespace locale {

namespace {

// Serves translated texts and the words for yes and no. HostLanguage picks the language;
// OpenCatalogA uses it, or that of an opened locale, to find a catalog file, which is parsed whole
// into memory. Lookups then read only that object until it is closed. Callers see just the public
// structure at the start of each object, and the other functions cast it back to reach the private
// part.
constexpr UWORD kVersion = 53;
constexpr UWORD kRevision = 1;

struct LocaleObject {
    Locale pub;  // first, so that a Locale* is a LocaleObject*
    Language language;
    std::string localeName = "default";
};

// The public part must stay first, since GetCatalogStr and CloseCatalog cast its address back to
// the whole object.
struct CatalogObject {
    Catalog pub;
    std::string language;
    CatalogTexts texts;
};

// Null is an ordinary result, also for English, whose texts are built into the program;
// GetCatalogStr then returns the defaults. For "deutsch" and the name "app.catalog" the path is
// LOCALE:Catalogs/deutsch/app.catalog.
Catalog* OpenCatalogA(LocaleIFace*, Locale* locale, CONST_STRPTR name, const TagItem* tags) {
    if (!name || !kernel::AllocationAllowed()) return nullptr;
    std::string language = locale ? reinterpret_cast<LocaleObject*>(locale)->language.name : HostLanguage().name;
    if (language == kBuiltInLanguage) return nullptr;
    std::string path = "LOCALE:Catalogs/" + language + "/" + name;
    std::string file;
    if (!prefs::ReadDosTextFile(path.c_str(), file)) return nullptr;
    auto* catalog = new (std::nothrow) CatalogObject;
    if (!catalog) return nullptr;
    catalog->texts = ParseCatalog(file);
    // Without the tag, or with 0, any version will do; otherwise it must match exactly, so a newer
    // catalog is refused as well.
    ULONG wanted = static_cast<ULONG>(utility::GetTagData(OC_Version, 0, tags));
    if (wanted != 0 && catalog->texts.version != wanted) {
        delete catalog;
        return nullptr;
    }
    catalog->language = language;
    // Points into the object's own string, so it is set only after the assignment, which may move
    // the characters.
    catalog->pub.cat_Language = catalog->language.data();
    catalog->pub.cat_Version = catalog->texts.version;
    return &catalog->pub;
}

// The text belongs to the catalog and is valid until CloseCatalog. Read as a C string, it ends at
// the first NUL it holds.
CONST_STRPTR GetCatalogStr(LocaleIFace*, const Catalog* catalog, LONG id, CONST_STRPTR defaultString) {
    if (!catalog) return defaultString;
    const auto& texts = reinterpret_cast<const CatalogObject*>(catalog)->texts.texts;
    auto found = texts.find(id);
    return found == texts.end() ? defaultString : found->second.c_str();
}

void CloseCatalog(LocaleIFace*, Catalog* catalog) {
    delete reinterpret_cast<CatalogObject*>(catalog);
}

Locale* OpenLocale(LocaleIFace*, CONST_STRPTR name) {
    if (name || !kernel::AllocationAllowed()) return nullptr;
    auto* locale = new (std::nothrow) LocaleObject;
    if (!locale) return nullptr;
    locale->language = HostLanguage();
    // Both names point into the object and die with it in CloseLocale.
    locale->pub.loc_LocaleName = locale->localeName.data();
    locale->pub.loc_LanguageName = locale->language.name.data();
    return &locale->pub;
}

// The words are literals from the language table, so they outlast the locale. An unknown id gives
// null.
CONST_STRPTR GetLocaleStr(LocaleIFace*, Locale* locale, ULONG id) {
    if (!locale) return nullptr;
    const Language& language = reinterpret_cast<LocaleObject*>(locale)->language;
    switch (id) {
        case YESSTR:
            return language.yes;
        case NOSTR:
            return language.no;
        default:
            return nullptr;
    }
}

void CloseLocale(LocaleIFace*, Locale* locale) {
    delete reinterpret_cast<LocaleObject*>(locale);
}

}  // namespace

Library* CreateLocaleLibrary() {
    // In the order of LocaleIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(OpenCatalogA),
        kernel::Vector(GetCatalogStr),
        kernel::Vector(CloseCatalog),
        kernel::Vector(OpenLocale),
        kernel::Vector(GetLocaleStr),
        kernel::Vector(CloseLocale),
        kernel::VectorsEnd(),
    };
    const TagItem mainInterface[] = {
        {MIT_Name, reinterpret_cast<uintptr_t>("main")},
        {MIT_VectorTable, reinterpret_cast<uintptr_t>(vectors)},
        {MIT_Version, 1},
        {TAG_DONE, 0},
    };
    const TagItem* interfaces[] = {mainInterface, nullptr};
    const TagItem tags[] = {
        {CLT_DataSize, sizeof(Library)},
        {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaces)},
        {TAG_DONE, 0},
    };

    Library* library = IExec->CreateLibrary(tags);
    if (!library) return nullptr;
    // A literal can serve as the name because it lasts as long as the program.
    library->lib_Node.ln_Name = const_cast<char*>("locale.library");
    library->lib_Version = kVersion;
    library->lib_Revision = kRevision;
    return library;
}

void DestroyLocaleLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace locale
