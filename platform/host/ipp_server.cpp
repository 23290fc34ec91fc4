// The IPP printer's connections: HTTP requests, one after the other on a
// connection, each answered in full before the next is read.
#include "host/ipp_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/ipp_dnssd.h"
#include "host/ipp_formats.h"
#include "host/ipp_handover.h"
#include "host/ipp_http.h"
#include "host/ipp_jobs.h"
#include "host/ipp_operations.h"
#include "host/ipp_printer.h"
#include "host/ipp_request.h"
#include "host/ipp_web.h"
#include "host/port_listener.h"
#include "host/port_settings.h"
#include "prefs/printer_prefs.h"

namespace bridge {

namespace {

const int defaultPort = 631;
// The body of a refused request is read up to this much, so that the
// client, still sending, hears the answer; a longer one ends the
// connection.
const uint64_t drainLimit = 16 << 20;

PortListener* listener = nullptr;
int port = 0;

// A connection's bytes, each read with the listener's idle time-out.
class ConnectionSource : public ipp::ByteSource {
public:
    explicit ConnectionSource(PortConnection* connection) : connection_(connection) {}
    long Read(char* buffer, size_t size) override {
        ULONG got = 0;
        PortRead read = ReadPortConnection(connection_, buffer, static_cast<ULONG>(size), &got);
        if (read == PORT_DATA) return static_cast<long>(got);
        if (read == PORT_END) return 0;
        why_ = PortReadText(read);
        return -1;
    }
    std::string Why() const override { return why_; }

private:
    PortConnection* connection_;
    std::string why_;
};

bool Send(PortConnection* connection, const std::string& bytes) {
    return send(connection->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

void SendPlain(PortConnection* connection, int status, const char* reason, bool keepAlive) {
    std::string text = std::string(reason) + "\n";
    Send(connection, ipp::HttpAnswerHead(status, reason, "text/plain", text.size(), keepAlive) + text);
}

ssize_t Append(void* context, ipp_uchar_t* buffer, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<char*>(buffer), bytes);
    return static_cast<ssize_t>(bytes);
}

std::string Encoded(ipp_t* message) {
    std::string bytes;
    ippSetState(message, IPP_STATE_IDLE);
    ippWriteIO(&bytes, &Append, 1, nullptr, message);
    return bytes;
}

bool IsPrinterPath(const std::string& target) {
    return target == "/ipp/print" || target == "/ipp/print/" || target == "/";
}

// One request and its answer; FALSE when the connection ends.
bool ServeRequest(PortConnection* connection, ipp::HttpReader* reader) {
    ipp::HttpRequest http;
    ipp::HttpRead read = reader->ReadRequest(&http);
    if (read == ipp::HttpRead::End || read == ipp::HttpRead::Failed) return false;
    if (read == ipp::HttpRead::Bad) {
        SendPlain(connection, 400, "Bad Request", false);
        return false;
    }
    if (http.method == "GET" || http.method == "HEAD") {
        bool keep = reader->SkipBody(drainLimit) && http.keepAlive;
        ipp::WebAnswer web;
        if (!ipp::WebResource(http.target, &web)) {
            SendPlain(connection, 404, "Not Found", keep);
            return keep;
        }
        std::string head = ipp::HttpAnswerHead(200, "OK", web.contentType.c_str(), web.body.size(), keep);
        return Send(connection, http.method == "GET" ? head + web.body : head) && keep;
    }
    if (http.method != "POST") {
        SendPlain(connection, 405, "Method Not Allowed", false);
        return false;
    }
    if (!IsPrinterPath(http.target) || strncasecmp(http.contentType.c_str(), "application/ipp", 15) != 0) {
        bool keep = reader->SkipBody(drainLimit) && http.keepAlive;
        SendPlain(connection, IsPrinterPath(http.target) ? 400 : 404,
                  IsPrinterPath(http.target) ? "Bad Request" : "Not Found", keep);
        return keep;
    }
    if (http.expectContinue) Send(connection, "HTTP/1.1 100 Continue\r\n\r\n");
    ipp_t* request = nullptr;
    std::string why;
    ipp::MessageRead message = ipp::ReadIppMessage(reader, &request, &why);
    if (message != ipp::MessageRead::Read) {
        fprintf(stderr, "spoolsteward: ipp: refused a request from %s: %s\n", connection->peer.c_str(), why.c_str());
        if (message == ipp::MessageRead::TooLarge)
            SendPlain(connection, 413, "Request Entity Too Large", false);
        else
            SendPlain(connection, 400, "Bad Request", false);
        return false;
    }
    ipp_t* answer = ipp::AnswerRequest(request, reader, port, connection);
    // What the operation left of the body is read, so that the next
    // request starts where it should.
    bool keep = http.keepAlive && (reader->BodyEnded() || reader->SkipBody(drainLimit));
    std::string bytes = Encoded(answer);
    ippDelete(answer);
    ippDelete(request);
    return Send(connection, ipp::HttpAnswerHead(200, "OK", "application/ipp", bytes.size(), keep) + bytes) && keep;
}

void Serve(PortConnection* connection) {
    // Every answer goes out whole in one write; held back for the
    // acknowledgement of the one before (an interim 100 Continue), it
    // would wait for the client's delayed acknowledgement.
    int on = 1;
    setsockopt(connection->fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ConnectionSource source(connection);
    ipp::HttpReader reader(&source);
    // Each request is a job of the connection for its time limit: a
    // client may poll a job's state on one connection for as long as the
    // job takes.
    while (ServeRequest(connection, &reader)) RestartPortJobLimit(connection);
}

// Desktops learn the printer's languages from its advertisement, as the
// printer type of the preferences has them at the start.
void Advertise() {
    Preferences preferences{};
    prefs::ReadPrinterPrefs(&preferences);
    ipp::Advertisement advertisement;
    advertisement.port = port;
    advertisement.uuid = ipp::PrinterUuid(port).substr(9);  // without "urn:uuid:"
    advertisement.model = ipp::PrinterModel(preferences.PrinterType);
    advertisement.color = preferences.PrintShade == SHADE_COLOR;
    for (const std::string& format : ipp::SupportedFormats(preferences.PrinterType))
        advertisement.pdl += (advertisement.pdl.empty() ? "" : ",") + format;
    ipp::StartAdvertising(advertisement);
}

}  // namespace

bool StartIppInput() {
    port = PortSetting("ippport", defaultPort);
    if (!port) return true;
    ipp::ResetJobTable();
    if (!ipp::StartHandOver()) return false;
    listener = StartPortListener("ipp", port, PortLimitsSetting("ippport"), &Serve);
    if (!listener) {
        ipp::StopHandOver();
        return false;
    }
    Advertise();
    return true;
}

void StopIppInput() {
    ipp::StopAdvertising();
    StopPortListener(listener);
    listener = nullptr;
    ipp::StopHandOver();
}

}  // namespace bridge
