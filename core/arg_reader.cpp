#include "core/arg_reader.h"

#include "core/libraries.h"

LONG ReadArguments(struct Message* startupMessage, struct ArgReader* reader) {
    reader->rdArgs = nullptr;
    reader->result = nullptr;
    reader->workPool = nullptr;
    reader->window = ZERO;
    reader->rdArgs = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
    if (!reader->rdArgs) return ERROR_NO_FREE_STORE;
    // A Workbench start has no command line. Until the icon's tool types
    // are read, it reads an empty line: every option keeps its default.
    static char noArguments[] = "\n";
    if (startupMessage) {
        reader->rdArgs->RDA_Source.CS_Buffer = noArguments;
        reader->rdArgs->RDA_Source.CS_Length = 1;
    }
    reader->rdArgs->RDA_ExtHelp = const_cast<STRPTR>(reader->extHelp);
    reader->result = IDOS->ReadArgs(reader->argTemplate, reader->options, reader->rdArgs);
    if (!reader->result) return IDOS->IoErr();
    return 0;
}

void FreeArguments(struct ArgReader* reader) {
    if (reader->result) IDOS->FreeArgs(reader->result);
    reader->result = nullptr;
    if (reader->rdArgs) IDOS->FreeDosObject(DOS_RDARGS, reader->rdArgs);
    reader->rdArgs = nullptr;
    if (reader->window) {
        IDOS->SelectOutput(reader->oldOutput);
        IDOS->SelectInput(reader->oldInput);
        IDOS->Close(reader->window);
        reader->window = ZERO;
    }
    if (reader->workPool) IExec->DeletePool(reader->workPool);
    reader->workPool = nullptr;
}
