// UTF-8 text printed through the real binaries, headless, on a PostScript
// printer: the same file printed with spoolctl, sent to the raw print
// port and dropped on the window (printed by its datatype through
// printer.device) is spooled as PostScript that ghostscript reads back as
// the same characters, those beyond Latin-1 that Courier has among them.
#include <gtest/gtest.h>

#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/loopback_printer.h"
#include "support/lpd_client.h"
#include "support/spoolctl_session.h"

namespace {

// "€ 5 – “Zitat” … ™ œ Š, Grüße".
const std::string kText =
    "\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9CZitat\xE2\x80\x9D \xE2\x80\xA6 \xE2\x84\xA2 \xC5\x93 \xC5\xA0, "
    "Gr\xC3\xBC\xC3\x9F"
    "e";

class PrintedText : public SpoolctlSession {
protected:
    void SetUp() override {
        SpoolctlSession::SetUp();
        StoreHostFile(machine_ / "Env" / "Sys" / "printer.prefs", "type postscript\n");
        StoreHostFile(note_, "Note\n" + kText + "\n");
        StoreHostFile(machine_ / "host.conf", "[bridge]\nprintport = " + std::to_string(printPort_) + "\n");
    }

    // Sends the note to the raw print port as one connection.
    bool SendToPrintPort() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(std::to_string(printPort_));
        std::string data = HostFileContents(note_);
        bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    send(fd, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size());
        close(fd);
        return sent;
    }

    // The spool file whose name ends in `name` once its PostScript is
    // whole, held by PAUSED; what ghostscript reads from it.
    std::string SpooledText(ProgramProcess& program, const std::string& name) {
        std::filesystem::path spooled;
        EXPECT_TRUE(program.WaitFor([&] {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(drawer_, error)) {
                std::string file = entry.path().filename().string();
                if (file.size() > name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0 &&
                    Complete(HostFileContents(entry.path())))
                    spooled = entry.path();
            }
            return !spooled.empty();
        })) << program.Errors();
        std::filesystem::path out = root_ / (name + ".txt");
        EXPECT_TRUE(Ghostscript(spooled.string(), "txtwrite", 72, out.string())) << spooled;
        return HostFileContents(out);
    }
    static bool Complete(const std::string& postscript) {
        return postscript.find("%!PS-Adobe-3.0\n") != std::string::npos && postscript.size() > 6 &&
               postscript.compare(postscript.size() - 6, 6, "%%EOF\n") == 0;
    }

    const std::filesystem::path note_ = root_ / "note.txt";
    const int printPort_ = FreeLoopbackPort();
};

TEST_F(PrintedText, FromSpoolctlThePrintPortAndTheWindowItPrintsAsItsCharacters) {
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start({"CX_POPUP=YES", "PAUSED=YES", "WX=0", "WY=20", "SPOOLDRAWER=" + drawer_.string()}));
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();

    ASSERT_EQ(Spoolctl({"print", "--name", "Bridged", note_.string()}).code, 0);
    std::string bridged = SpooledText(program, "Bridged");
    EXPECT_NE(bridged.find(kText), std::string::npos) << bridged;

    // Onto the job list, in the window at WX=0 WY=20.
    ASSERT_EQ(Spoolctl({"workbench", "drop", "100", "80", note_.string()}).code, 0);
    EXPECT_EQ(SpooledText(program, "note.txt"), bridged);

    ASSERT_TRUE(SendToPrintPort());
    EXPECT_EQ(SpooledText(program, "printport"), bridged);

    ASSERT_TRUE(program.WaitFor([&] { return Menu("Project", "Quit"); }));
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
