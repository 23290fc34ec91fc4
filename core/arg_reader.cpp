// The argument reader. A shell start reads the shell's command line; a
// Workbench start turns the tool types of the program's own icon into a
// command line of the same form and reads that with the same template,
// so that both starts accept exactly the same options:
//
//   tool type                 item's text on the line
//   NAME=value                NAME="value"   (quoted, so blanks survive)
//   NAME="value"              NAME="value"   (already quoted: unchanged)
//   NAME                      NAME           (a switch)
//   (anything)                -              (switched off)
//   WINDOW[=console]          -              (that console, else "CON:")
//   a name not in the template -             (DONOTWAIT, TOOLPRI, ...)
//
// A later tool type of an item replaces an earlier one; the items' texts
// are joined in template order.
#include "core/arg_reader.h"

#include <cstring>

#include "core/libraries.h"
#include "platform/icon.h"
#include "platform/wbstartup.h"

namespace {

// Tool type names are examined in a buffer of this size; a longer name
// is no option of the template and is ignored like any unknown name.
constexpr size_t kNameSize = 128;

struct ItemTexts {
    LONG count;
    STRPTR* texts;
    ULONG* lengths;
};

LONG CountItems(CONST_STRPTR argTemplate) {
    LONG count = 1;
    for (CONST_STRPTR c = argTemplate; *c; ++c) count += *c == ',';
    return count;
}

STRPTR PoolCopy(APTR pool, CONST_STRPTR text, size_t length) {
    auto* copy = static_cast<STRPTR>(IExec->AllocPooled(pool, static_cast<ULONG>(length + 1)));
    if (!copy) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// NAME=value becomes NAME="value" unless the value is quoted already.
STRPTR ItemText(APTR pool, CONST_STRPTR toolType) {
    CONST_STRPTR equals = std::strchr(toolType, '=');
    if (!equals || equals[1] == '"') return PoolCopy(pool, toolType, std::strlen(toolType));
    size_t nameLength = static_cast<size_t>(equals - toolType) + 1;
    size_t valueLength = std::strlen(equals + 1);
    auto* text = static_cast<STRPTR>(IExec->AllocPooled(pool, static_cast<ULONG>(nameLength + valueLength + 3)));
    if (!text) return nullptr;
    std::memcpy(text, toolType, nameLength);
    text[nameLength] = '"';
    std::memcpy(text + nameLength + 1, equals + 1, valueLength);
    text[nameLength + 1 + valueLength] = '"';
    text[nameLength + 2 + valueLength] = 0;
    return text;
}

// WINDOW gives the console "CON:" unless a description follows the '='.
BOOL TakeWindowSpec(struct ArgReader* reader, CONST_STRPTR toolType) {
    CONST_STRPTR equals = std::strchr(toolType, '=');
    CONST_STRPTR console = equals && equals[1] ? equals + 1 : "CON:";
    if (reader->windowSpec) IExec->FreeVec(const_cast<STRPTR>(reader->windowSpec));
    auto* copy = static_cast<STRPTR>(IExec->AllocVec(static_cast<ULONG>(std::strlen(console) + 1), MEMF_ANY));
    reader->windowSpec = copy;
    if (!copy) return FALSE;
    std::strcpy(copy, console);
    return TRUE;
}

// One tool type into its item's text, or the window; FALSE when out of memory.
BOOL TakeToolType(struct ArgReader* reader, ItemTexts* items, CONST_STRPTR toolType) {
    if (toolType[0] == '(') return TRUE;
    size_t nameLength = std::strcspn(toolType, "=");
    if (nameLength >= kNameSize) return TRUE;
    char name[kNameSize];
    std::memcpy(name, toolType, nameLength);
    name[nameLength] = 0;
    LONG item = IDOS->FindArg(reader->argTemplate, name);
    if (item < 0) return IDOS->FindArg("WINDOW", name) == 0 ? TakeWindowSpec(reader, toolType) : TRUE;
    STRPTR text = ItemText(reader->workPool, toolType);
    if (!text) return FALSE;
    items->texts[item] = text;
    items->lengths[item] = static_cast<ULONG>(std::strlen(text));
    return TRUE;
}

struct DiskObject* ProgramIcon(struct WBArg* own) {
    if (IIcon->Data.LibBase->lib_Version > 43) {
        return IIcon->GetIconTags(own->wa_Name, ICONGETA_FailIfUnavailable, FALSE, TAG_DONE);
    }
    return IIcon->GetDiskObject(own->wa_Name);
}

// The tool types of the program's icon into the items' texts.
LONG ReadToolTypes(struct WBStartup* startup, struct ArgReader* reader, ItemTexts* items) {
    struct WBArg* own = &startup->sm_ArgList[0];
    BPTR oldDir = IDOS->CurrentDir(own->wa_Lock);
    struct DiskObject* icon = ProgramIcon(own);
    BOOL ok = TRUE;
    if (icon && (icon->do_Type == WBTOOL || icon->do_Type == WBPROJECT)) {
        for (STRPTR* toolType = icon->do_ToolTypes; ok && toolType && *toolType; ++toolType) {
            ok = TakeToolType(reader, items, *toolType);
        }
    }
    if (icon) IIcon->FreeDiskObject(icon);
    IDOS->CurrentDir(oldDir);
    return ok ? 0 : ERROR_NO_FREE_STORE;
}

// The items' texts joined with blanks in template order, ended by a
// newline, as the RDArgs source; no source when no item has a text.
LONG SetCommandLine(struct ArgReader* reader, const ItemTexts* items) {
    ULONG length = 0;
    for (LONG n = 0; n < items->count; ++n) length += items->texts[n] ? items->lengths[n] + 1 : 0;
    if (length == 0) return 0;
    auto* line = static_cast<STRPTR>(IExec->AllocVec(length + 1, MEMF_ANY));
    if (!line) return ERROR_NO_FREE_STORE;
    STRPTR end = line;
    for (LONG n = 0; n < items->count; ++n) {
        if (!items->texts[n]) continue;
        if (end != line) *end++ = ' ';
        std::memcpy(end, items->texts[n], items->lengths[n]);
        end += items->lengths[n];
    }
    *end++ = '\n';
    *end = 0;
    reader->rdArgs->RDA_Source.CS_Buffer = line;
    reader->rdArgs->RDA_Source.CS_Length = static_cast<LONG>(length);
    return 0;
}

LONG PrepareWorkbenchLine(struct WBStartup* startup, struct ArgReader* reader) {
    if (!reader->argTemplate) return ERROR_BAD_TEMPLATE;
    ItemTexts items{CountItems(reader->argTemplate), nullptr, nullptr};
    reader->workPool = IExec->CreatePool(MEMF_ANY, 1024, 1024);
    if (!reader->workPool) return ERROR_NO_FREE_STORE;
    ULONG size = static_cast<ULONG>(items.count);
    items.texts = static_cast<STRPTR*>(IExec->AllocPooled(reader->workPool, size * sizeof(STRPTR)));
    items.lengths = static_cast<ULONG*>(IExec->AllocPooled(reader->workPool, size * sizeof(ULONG)));
    if (!items.texts || !items.lengths) return ERROR_NO_FREE_STORE;
    std::memset(items.texts, 0, size * sizeof(STRPTR));
    std::memset(items.lengths, 0, size * sizeof(ULONG));
    if (LONG code = ReadToolTypes(startup, reader, &items)) return code;
    return SetCommandLine(reader, &items);
}

}  // namespace

LONG ReadArguments(struct Message* startupMessage, struct ArgReader* reader) {
    reader->rdArgs = nullptr;
    reader->result = nullptr;
    reader->workPool = nullptr;
    reader->window = ZERO;
    reader->windowSpec = nullptr;
    reader->rdArgs = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
    if (!reader->rdArgs) return ERROR_NO_FREE_STORE;
    auto* startup = reinterpret_cast<struct WBStartup*>(startupMessage);
    if (startup) {
        if (LONG code = PrepareWorkbenchLine(startup, reader)) return code;
    }
    reader->rdArgs->RDA_ExtHelp = const_cast<STRPTR>(reader->extHelp);
    reader->result = IDOS->ReadArgs(reader->argTemplate, reader->options, reader->rdArgs);
    if (!reader->result) return IDOS->IoErr();
    if (startup && reader->windowSpec) {
        reader->window = IDOS->Open(reader->windowSpec, MODE_READWRITE);
        if (!reader->window) return IDOS->IoErr();
        reader->oldInput = IDOS->SelectInput(reader->window);
        reader->oldOutput = IDOS->SelectOutput(reader->window);
    }
    if (reader->workPool) IExec->DeletePool(reader->workPool);
    reader->workPool = nullptr;
    return 0;
}

void FreeArguments(struct ArgReader* reader) {
    if (reader->result) IDOS->FreeArgs(reader->result);
    reader->result = nullptr;
    if (reader->rdArgs) {
        STRPTR line = reader->rdArgs->RDA_Source.CS_Buffer;
        if (line) IExec->FreeVec(line);
        IDOS->FreeDosObject(DOS_RDARGS, reader->rdArgs);
    }
    reader->rdArgs = nullptr;
    if (reader->window) {
        IDOS->SelectOutput(reader->oldOutput);
        IDOS->SelectInput(reader->oldInput);
        IDOS->Close(reader->window);
        reader->window = ZERO;
    }
    if (reader->windowSpec) IExec->FreeVec(const_cast<STRPTR>(reader->windowSpec));
    reader->windowSpec = nullptr;
    if (reader->workPool) IExec->DeletePool(reader->workPool);
    reader->workPool = nullptr;
}
