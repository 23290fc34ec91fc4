// The IPP printer of the real binary found by DNS-SD as a desktop finds
// it: in a network namespace of the test's own (its loopback and a veth
// interface, never the machine's), a system bus and an avahi-daemon of
// their own configuration, and avahi-browse. The service appears on the
// loopback with the `_print` subtype and the TXT keys IPP Everywhere
// clients read, their values the printer's own as Get-Printer-Attributes
// tells them, and it goes when the machine shuts down.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/lpd_client.h"
#include "support/network_namespace.h"
#include "support/program_process.h"
#include "support/temp_root.h"

namespace {

// A veth pair: the daemon's one interface beside the loopback.
const char* const kInterface = "dnssd0";
const char* const kPeer = "dnssd1";

class IppDiscovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        for (const char* tool : {"/usr/sbin/avahi-daemon", "/usr/bin/avahi-browse", "/usr/bin/dbus-daemon",
                                 "/usr/bin/ipptool", "/usr/bin/nsenter", "/usr/bin/unshare"})
            ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: scripts/install-deps installs it";
        net_ = std::make_unique<NetworkNamespace>(dir_);
        if (!net_->Made()) GTEST_SKIP() << "no network namespace can be made here: " << net_->Why();
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"ip", "link", "set", "lo", "up"},
                 {"ip", "link", "add", kInterface, "type", "veth", "peer", "name", kPeer},
                 {"ip", "link", "set", kPeer, "up"},
                 {"ip", "link", "set", kInterface, "multicast", "on", "up"},
                 {"ip", "address", "add", "10.77.0.1/24", "dev", kInterface},
                 // The daemon's pid file and socket go to a /run of the
                 // namespace's own.
                 {"mount", "-t", "tmpfs", "tmpfs", "/run"}}) {
            int code = -1;
            std::string said = net_->Run(command, &code);
            ASSERT_EQ(code, 0) << command[0] << " " << command[1] << " " << command[2] << ": " << said;
        }
        StartBus();
        StartAvahi();
    }

    void StartBus() {
        std::ofstream(dir_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>system</type><listen>unix:path="
            << Bus() << "</listen><auth>EXTERNAL</auth>\n"
            << "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
               "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n";
        bus_ = net_->Start("dbus",
                           {"dbus-daemon", "--config-file=" + (dir_ / "bus.conf").string(), "--nofork", "--nopidfile"});
        ASSERT_NE(bus_, nullptr);
        ASSERT_TRUE(Within(10, [&] { return std::filesystem::exists(Bus()) || bus_->Ended(); }) && !bus_->Ended())
            << bus_->Errors();
    }

    void StartAvahi() {
        std::ofstream(dir_ / "avahi.conf") << "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo," << kInterface
                                           << "\nenable-dbus=yes\n[wide-area]\nenable-wide-area=no\n"
                                           << "[publish]\npublish-hinfo=no\npublish-workstation=no\n";
        avahi_ = net_->Start("avahi", OnBus({"avahi-daemon", "--file=" + (dir_ / "avahi.conf").string(), "--no-chroot",
                                             "--no-drop-root", "--no-rlimits"}));
        ASSERT_NE(avahi_, nullptr);
        ASSERT_TRUE(Within(10,
                           [&] {
                               return avahi_->Errors().find("Server startup complete") != std::string::npos ||
                                      avahi_->Ended();
                           }) &&
                    !avahi_->Ended())
            << avahi_->Errors();
    }

    // Spoolsteward with its IPP printer, in the namespace.
    void StartMachine() {
        std::filesystem::path root = dir_ / "machine";
        std::filesystem::create_directories(root / "Env/Sys");
        std::ofstream(root / "Env/Sys/printer.prefs") << "type postscript\n";
        std::ofstream(root / "host.conf")
            << "[parallel.device]\nunit0 = file:Output/par0\n[bridge]\nippport = " << port_ << "\n";
        machine_ = std::make_unique<ProgramProcess>(root, "/usr/bin/nsenter");
        ASSERT_TRUE(machine_->Start(net_->Command(OnBus({SPOOLSTEWARD_BINARY}))));
    }

    std::string Bus() const { return (dir_ / "system_bus_socket").string(); }

    // `command` with the bus of the namespace as the system bus.
    std::vector<std::string> OnBus(const std::vector<std::string>& command) const {
        std::vector<std::string> line{"/usr/bin/env", "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + Bus()};
        line.insert(line.end(), command.begin(), command.end());
        return line;
    }

    // The resolved line of Spoolsteward's service of `type` on the
    // loopback, as avahi-browse -p gives it; empty when there is none.
    std::string Resolved(const std::string& type) const {
        std::istringstream lines(
            net_->Run(OnBus({"avahi-browse", "--resolve", "--terminate", "--parsable", "--no-db-lookup", type})));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("=;lo;IPv4;Spoolsteward;", 0) == 0) return line;
        }
        return "";
    }

    // Whether avahi-browse lists Spoolsteward's service of `type`.
    bool Listed(const std::string& type) const {
        std::string found = net_->Run(OnBus({"avahi-browse", "--terminate", "--parsable", "--no-db-lookup", type}));
        return found.find(";Spoolsteward;") != std::string::npos;
    }

    TempRoot temp_;
    const std::filesystem::path dir_ = temp_.Path();
    const int port_ = FreeLoopbackPort();
    std::unique_ptr<NetworkNamespace> net_;
    std::unique_ptr<ProgramProcess> bus_, avahi_, machine_;
};

// The TXT records of a resolved line: its last field, "key=value" each
// in quotes.
std::map<std::string, std::string> Txt(const std::string& line) {
    std::map<std::string, std::string> txt;
    size_t at = 0;
    for (int field = 0; field < 9 && at != std::string::npos; ++field) at = line.find(';', at + 1);
    std::string records = at == std::string::npos ? "" : line.substr(at + 1);
    std::regex quoted("\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(records.begin(), records.end(), quoted); m != std::sregex_iterator(); ++m) {
        std::string record = (*m)[1];
        size_t equals = record.find('=');
        txt[record.substr(0, equals)] = equals == std::string::npos ? "" : record.substr(equals + 1);
    }
    return txt;
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    return items;
}

TEST_F(IppDiscovery, ThePrinterIsFoundWithItsTxtAndGoesAtShutdown) {
    StartMachine();
    std::string found;
    ASSERT_TRUE(Within(30, [&] {
        found = Resolved("_ipp._tcp");
        return !found.empty() || machine_->Ended();
    })) << machine_->Errors();
    EXPECT_NE(found.find(";127.0.0.1;" + std::to_string(port_) + ";"), std::string::npos) << found;
    std::map<std::string, std::string> txt = Txt(found);
    for (const auto& [key, value] : std::map<std::string, std::string>{{"txtvers", "1"},
                                                                       {"qtotal", "1"},
                                                                       {"rp", "ipp/print"},
                                                                       {"Color", "F"},
                                                                       {"Duplex", "F"},
                                                                       {"kind", "document"},
                                                                       {"printer-type", "0x44"}})
        EXPECT_EQ(txt[key], value) << key << " in " << found;
    for (const char* key : {"ty", "product", "UUID", "pdl"}) EXPECT_FALSE(txt[key].empty()) << key << " in " << found;
    EXPECT_EQ(txt["adminurl"], "http://127.0.0.1:" + std::to_string(port_) + "/");
    std::vector<std::string> formats = Split(txt["pdl"]);
    // URF is told exactly when the printer takes Apple raster.
    bool urf = std::find(formats.begin(), formats.end(), "image/urf") != formats.end();
    EXPECT_EQ(txt.count("URF") == 1, urf) << found;
    EXPECT_TRUE(Within(20, [&] { return !Resolved("_print._sub._ipp._tcp").empty(); }));

    // The printer itself tells the same formats and UUID.
    std::ofstream check(dir_ / "same.test");
    check << "{\n  OPERATION Get-Printer-Attributes\n  GROUP operation-attributes-tag\n"
          << "  ATTR charset attributes-charset utf-8\n  ATTR naturalLanguage attributes-natural-language en\n"
          << "  ATTR uri printer-uri $uri\n  STATUS successful-ok\n"
          << "  EXPECT printer-uuid WITH-VALUE \"urn:uuid:" << txt["UUID"] << "\"\n"
          << "  EXPECT printer-make-and-model WITH-VALUE \"" << txt["ty"] << "\"\n"
          << "  EXPECT document-format-supported COUNT " << formats.size() << "\n";
    for (const std::string& format : formats)
        check << "  EXPECT document-format-supported WITH-VALUE \"" << format << "\"\n";
    check << "}\n";
    check.close();
    int code = -1;
    std::string said = net_->Run(
        {"ipptool", "-t", "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print", (dir_ / "same.test").string()},
        &code);
    EXPECT_EQ(code, 0) << said;

    machine_->Signal(SIGTERM);
    ASSERT_TRUE(Within(30, [&] { return machine_->Ended(); }));
    EXPECT_TRUE(Within(20, [&] { return !Listed("_ipp._tcp"); })) << machine_->Errors();
}

}  // namespace
