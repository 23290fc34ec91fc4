// A session through the real binaries: a machine in a root of its own,
// driven with spoolctl as a person at its window would, and the helpers
// that read what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

class SpoolctlSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(root_.empty()); }

    spoolctl_run::Result Spoolctl(const std::vector<std::string>& args, std::string* output = nullptr) {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(machine_));
        if (!spoolctl->Start(args)) return {};
        spoolctl_run::Result result = spoolctl_run::Finish(*spoolctl);
        if (output) *output = spoolctl->Output();
        return result;
    }
    bool Key(const std::string& name) { return Spoolctl({"key", name}).code == 0; }
    bool Menu(const std::string& title, const std::string& item) { return Spoolctl({"menu", title, item}).code == 0; }
    // The active window's gadgets as spoolctl lists them.
    std::string Gadgets() {
        std::string listed;
        return Spoolctl({"gadgets"}, &listed).code == 0 ? listed : "";
    }
    // Waits until the gadgets' list holds `line`.
    bool Shows(ProgramProcess& program, const std::string& line) {
        return program.WaitFor([&] { return Gadgets().find(line + "\n") != std::string::npos; });
    }
    // A click on the drag bar of the main window, opened at WX=0 WY=20,
    // makes it the active window again, as the user does when a requester
    // has gone.
    bool Activate(ProgramProcess& program) {
        return program.WaitFor([&] {
            return Spoolctl({"click", "60", "24"}).code == 0 && Gadgets().find("listview") != std::string::npos;
        });
    }
    // A job of one line printed under `name`.
    bool Print(const std::string& name) {
        std::filesystem::path file = root_ / (name + ".txt");
        std::ofstream(file) << name << " page\n";
        return Spoolctl({"print", "--name", name, file.string()}).code == 0;
    }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
    const std::filesystem::path machine_ = root_ / "machine";
    const std::filesystem::path drawer_ = root_ / "queue";
};
