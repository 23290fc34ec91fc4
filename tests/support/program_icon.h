// The program's icon as a Workbench start finds it: a tool icon with the
// given tool types in a drawer, and the start-up message that names it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/libraries.h"
#include "platform/dos.h"
#include "platform/icon.h"
#include "platform/wbstartup.h"

class ProgramIcon {
public:
    // Writes the icon of `drawer`/`name` (DOS paths) with `toolTypes`.
    static void Write(const std::string& drawer, const std::string& name, const std::vector<std::string>& toolTypes) {
        DiskObject* icon = IIcon->GetDefDiskObject(WBTOOL);
        ASSERT_NE(icon, nullptr);
        std::vector<std::string> texts = toolTypes;
        std::vector<STRPTR> array;
        for (std::string& text : texts) array.push_back(text.data());
        array.push_back(nullptr);
        STRPTR* old = icon->do_ToolTypes;
        icon->do_ToolTypes = array.data();
        EXPECT_TRUE(IIcon->PutDiskObject((drawer + name).c_str(), icon));
        icon->do_ToolTypes = old;
        IIcon->FreeDiskObject(icon);
    }

    // The tool types of the icon of `path`, in their order.
    static std::vector<std::string> ToolTypes(const std::string& path) {
        std::vector<std::string> found;
        DiskObject* icon = IIcon->GetDiskObject(path.c_str());
        if (!icon) return found;
        for (STRPTR* toolType = icon->do_ToolTypes; *toolType; ++toolType) found.emplace_back(*toolType);
        IIcon->FreeDiskObject(icon);
        return found;
    }

    // A start-up message naming `drawer`/`name` as the program's icon.
    struct Startup {
        Startup(const std::string& drawer, const std::string& name) : name_(name) {
            arg_.wa_Lock = IDOS->Lock(drawer.c_str(), SHARED_LOCK);
            arg_.wa_Name = name_.data();
            message_.sm_NumArgs = 1;
            message_.sm_ArgList = &arg_;
        }
        ~Startup() { IDOS->UnLock(arg_.wa_Lock); }
        Message* message() { return &message_.sm_Message; }

        std::string name_;
        WBArg arg_{};
        WBStartup message_{};
    };
};
