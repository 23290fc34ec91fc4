// A fresh machine for each icon test: the DOS test's work drawer as the
// current directory and icon.library opened as programs open it.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos_fixture.h"
#include "platform/icon.h"

class IconTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("icon.library", icon_), nullptr);
    }

    // The tool types of an icon, in order.
    static std::vector<std::string> ToolTypesOf(const DiskObject* object) {
        std::vector<std::string> list;
        for (STRPTR* toolType = object->do_ToolTypes; toolType && *toolType; ++toolType) list.push_back(*toolType);
        return list;
    }
    static const IconPicture* PictureOf(const DiskObject* object) {
        return static_cast<const IconPicture*>(object->do_Gadget.GadgetRender);
    }
    static std::vector<UBYTE> Pixels(const IconPicture* picture) {
        return std::vector<UBYTE>(picture->ip_RGBA, picture->ip_RGBA + picture->ip_Width * picture->ip_Height * 4);
    }

    IconIFace* icon_ = nullptr;
};
