// Settings read the way the program reads them: dos.library's ReadArgs
// with the option template on a command line, and printer preferences
// written into the machine's ENV: drawer.
#pragma once

#include <string>

#include "core/libraries.h"
#include "core/settings.h"
#include "support/booted_platform.h"

class SettingsTest : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(OpenLibraries());  // as the program opens them
        PresetSettings();
    }

    void TearDown() override {
        if (args_) {
            IDOS->FreeArgs(args_);
            IDOS->FreeDosObject(DOS_RDARGS, args_);
        }
        CloseLibraries();
        BootedPlatform::TearDown();
    }

    // Reads `options` as the command line into the settings; FALSE when
    // ReadArgs refuses it.
    bool Read(const std::string& options) {
        line_ = options + "\n";
        args_ = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
        if (!args_) return false;
        args_->RDA_Source.CS_Buffer = line_.data();
        args_->RDA_Source.CS_Length = static_cast<LONG>(line_.size());
        args_->RDA_Source.CS_CurChr = 0;
        return IDOS->ReadArgs(settingsTemplate, settings, args_) != nullptr;
    }

    // Read, then the derivations of start-up.
    void ReadAndApply(const std::string& options) {
        ASSERT_TRUE(Read(options)) << options;
        ApplyNumberSettings();
        ApplyPositionSettings();
    }

    void WritePrinterPrefs(const std::string& text) { WriteContents("Env/Sys/printer.prefs", text); }

    std::string line_;
    RDArgs* args_ = nullptr;
};
