// A client of the IPP printer, made with libcups as desktop programs make
// theirs: one request, one answer, over a loopback connection of its own.
#pragma once

#include <cups/cups.h>

#include <string>
#include <vector>

class IppClient {
public:
    explicit IppClient(int port) : port_(port) {
        http_ = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 10000, nullptr);
    }
    ~IppClient() {
        if (http_) httpClose(http_);
    }
    IppClient(const IppClient&) = delete;
    IppClient& operator=(const IppClient&) = delete;

    std::string PrinterUri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }

    // A request to the printer with the charset, the language, the
    // printer's URI and the user.
    ipp_t* Request(ipp_op_t operation, const std::string& user = "ann") const {
        ipp_t* request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri().c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.c_str());
        return request;
    }

    // Sends `request` (freed here) with `document` after it; the answer,
    // the caller's to free, or NULL when none came.
    ipp_t* Send(ipp_t* request, const std::string& document = "") {
        if (!http_) return nullptr;
        // The length is the body's: the request's attributes and the document.
        if (cupsSendRequest(http_, request, "/ipp/print", ippLength(request) + document.size()) !=
            HTTP_STATUS_CONTINUE) {
            ippDelete(request);
            return nullptr;
        }
        if (!document.empty() &&
            cupsWriteRequestData(http_, document.data(), document.size()) != HTTP_STATUS_CONTINUE) {
            ippDelete(request);
            return nullptr;
        }
        ipp_t* answer = cupsGetResponse(http_, "/ipp/print");
        ippDelete(request);
        return answer;
    }

    // Print-Job of `document` as `format`; the job's id, 0 on refusal
    // (*status tells).
    int Print(const std::string& document, const std::string& name, const std::string& format,
              ipp_status_t* status = nullptr, const std::string& user = "ann", int copies = 0) {
        ipp_t* answer = Send(PrintRequest(name, format, user, copies), document);
        if (status) *status = answer ? ippGetStatusCode(answer) : IPP_STATUS_ERROR_INTERNAL;
        ipp_attribute_t* id = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
        int job = id && ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE ? ippGetInteger(id, 0) : 0;
        ippDelete(answer);
        return job;
    }

    struct JobView {
        int state = 0;
        std::string name, reasons, message;
        int copies = 0;
    };

    // Print-Job of `document` as `format`: the job as the answer tells it.
    JobView PrintAnswer(const std::string& document, const std::string& name, const std::string& format) {
        return View(Send(PrintRequest(name, format, "ann", 0), document));
    }

    // The job as Get-Job-Attributes tells it; state 0 when no answer.
    JobView Job(int id) {
        ipp_t* request = Request(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        return View(Send(request));
    }

    // Cancel-Job as `user`: the answer's status.
    ipp_status_t Cancel(int id, const std::string& user) {
        ipp_t* request = Request(IPP_OP_CANCEL_JOB, user);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ipp_t* answer = Send(request);
        ipp_status_t status = answer ? ippGetStatusCode(answer) : IPP_STATUS_ERROR_INTERNAL;
        ippDelete(answer);
        return status;
    }

private:
    ipp_t* PrintRequest(const std::string& name, const std::string& format, const std::string& user, int copies) {
        ipp_t* request = Request(IPP_OP_PRINT_JOB, user);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format.c_str());
        if (copies) ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", copies);
        return request;
    }

    static JobView View(ipp_t* answer) {
        JobView view;
        if (!answer) return view;
        auto text = [answer](const char* name) {
            ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO);
            return a && ippGetString(a, 0, nullptr) ? std::string(ippGetString(a, 0, nullptr)) : std::string();
        };
        ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
        ipp_attribute_t* copies = ippFindAttribute(answer, "copies", IPP_TAG_INTEGER);
        view.state = state ? ippGetInteger(state, 0) : 0;
        view.copies = copies ? ippGetInteger(copies, 0) : 0;
        view.name = text("job-name");
        view.reasons = text("job-state-reasons");
        view.message = text("job-state-message");
        ippDelete(answer);
        return view;
    }

    int port_;
    http_t* http_ = nullptr;
};
