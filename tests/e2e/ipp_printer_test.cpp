// The IPP printer of the real Spoolsteward binary, driven by a libcups
// client as a desktop drives it: a job's state follows the job in
// Spoolsteward's queue (pending while it waits, canceled when removed in
// the window, renamed and given copies as the window shows it, completed
// once printed), only its user may cancel it, a job that cannot be stored
// is aborted with the reason, and a format the printer type cannot print
// is refused and never printed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_size_limit.h"
#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/ipp_client.h"
#include "support/lpd_client.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

// Each test starts the real program in a temporary root of its own, sends it IPP requests on a
// loopback port and compares three views of one job: the state IPP tells, the queue spoolctl works
// on, and the bytes that reached Output/par0. The fixture's Boot has to come first, since it
// writes the configuration, starts the program and waits for it. The job moves on in another
// process, so states are polled with a fresh client for each question rather than read once. The
// format cases run through the same fixture from a table, with their documents made only after
// Boot.
const std::string kPostScript = "%!PS-Adobe-3.0\n%%Title: Letter\n72 72 moveto (Hello) show showpage\n";

class IppPrinter : public ::testing::Test {
protected:
    // The machine with the IPP printer on a free port, a printer of type
    // `type` on the sink `sink`, and `options` for the program.
    void Boot(const char* type, std::vector<std::string> options = {}, const char* sink = "file:Output/par0") {
        // A failed ASSERT in here leaves Boot alone: the failure is recorded, but the calling test
        // goes on with its next line.
        ASSERT_FALSE(root_.empty());
        // Both files are written before the program starts. Each stream is a temporary, so it is
        // flushed and closed at the end of its own statement.
        std::filesystem::create_directories(root_ + "/Env/Sys");
        std::ofstream(root_ + "/Env/Sys/printer.prefs") << "type " << type << "\n";
        std::ofstream(root_ + "/host.conf")
            << "[parallel.device]\nunit0 = " << sink << "\n[bridge]\nippport = " << port_ << "\n";
        ASSERT_TRUE(machine_.Start(options));
        // A started process is not yet a listening one. Without this wait a test's first request
        // could come too early.
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
    }

    // True only when spoolctl exits with 0. The job numbers in `args` are the queue's own, given
    // by the tests as a literal 1 or 2; they are not the ids that Print returns.
    bool Queue(const std::vector<std::string>& args) { return spoolctl_run::Run(root_, args).code == 0; }

    // Waits until the job's state is `state`.
    IppClient::JobView AwaitState(int id, int state) {
        // The result is the last view polled, also when the wait runs out before `state` is
        // reached. The caller therefore has to check `state` itself: a returned view does not
        // prove that the job got there.
        IppClient::JobView view;
        machine_.WaitFor([&] {
            view = IppClient(port_).Job(id);
            return view.state == state;
        });
        return view;
    }

    // The whole capture since Boot: each job's output follows that of the job before, so a test of
    // several jobs must cut off the earlier part itself.
    std::string Printed() const { return HostFileContents(root_ + "/Output/par0"); }

    // The order of these members matters. The root's path comes from temp_ and the process takes
    // root_, so both must be built before it. Destruction runs backwards, so the process object
    // goes before the directory it works in.
    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    // Chosen once per test and written to host.conf, so a second program started on the same root
    // listens on the same port.
    const int port_ = FreeLoopbackPort();
    ProgramProcess machine_{root_};
};

TEST_F(IppPrinter, AJobsStateFollowsItInTheQueue) {
    Boot("postscript", {"PAUSED=YES"});  // new jobs arrive paused and stay
    IppClient client(port_);
    int id = client.Print(kPostScript, "Grüße an Jürgen", "application/postscript");
    ASSERT_GT(id, 0);
    // Pending alone does not show that the job can be worked on in the queue. The message awaited
    // next does, and the spoolctl commands on job 1 below depend on it.
    IppClient::JobView view = AwaitState(id, IPP_JSTATE_PENDING);
    ASSERT_TRUE(machine_.WaitFor([&] { return IppClient(port_).Job(id).message == "paused in Spoolsteward's queue"; }))
        << machine_.Errors();
    EXPECT_EQ(IppClient(port_).Job(id).name, "Grüße an Jürgen");  // UTF-8 kept

    ASSERT_TRUE(Queue({"job", "1", "copies", "3"}));
    ASSERT_TRUE(Queue({"job", "1", "rename", "Memo"}));
    // Read once, without polling: the new copies and name must show over IPP as soon as spoolctl
    // has returned.
    view = IppClient(port_).Job(id);
    EXPECT_EQ(view.copies, 3);
    EXPECT_EQ(view.name, "Memo");
    EXPECT_EQ(view.state, IPP_JSTATE_PENDING);

    ASSERT_TRUE(Queue({"job", "1", "remove"}));
    view = AwaitState(id, IPP_JSTATE_CANCELED);
    EXPECT_EQ(view.state, IPP_JSTATE_CANCELED);
    // The reason tells who ended the job. Removal in the queue gives this one, while a Cancel-Job
    // by the user gives job-canceled-by-user, as OnlyItsUserCancelsAJob checks.
    EXPECT_EQ(view.reasons, "job-canceled-at-device");
    EXPECT_EQ(Printed(), "");
}

// A slow printer: the job is processing while it prints, and completed
// only once it has printed.
TEST_F(IppPrinter, AJobPrintingIsProcessing) {
    Boot("postscript", {}, "simulated:Output/par0");
    // The printer is slowed before the job is sent; otherwise the job could be through before a
    // poll ever saw it processing.
    ASSERT_EQ(spoolctl_run::Run(root_, {"printer", "--unit", "0", "slow=40"}).code, 0);
    int id = IppClient(port_).Print(kPostScript, "Letter", "application/postscript");
    ASSERT_GT(id, 0);
    IppClient::JobView view = AwaitState(id, IPP_JSTATE_PROCESSING);
    EXPECT_EQ(view.state, IPP_JSTATE_PROCESSING) << view.message;
    EXPECT_EQ(view.message, "printing");
    // The document is 66 bytes long, so fewer must have come out while the job is still
    // processing. The full text is compared only after completion.
    EXPECT_LT(Printed().size(), kPostScript.size());
    view = AwaitState(id, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(view.state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(Printed(), kPostScript);
}

TEST_F(IppPrinter, ACompletedJobHasPrinted) {
    Boot("postscript");
    IppClient client(port_);
    int id = client.Print(kPostScript, "Letter", "application/postscript", nullptr, "ann", 2);
    ASSERT_GT(id, 0) << machine_.Errors();
    IppClient::JobView view = AwaitState(id, IPP_JSTATE_COMPLETED);
    ASSERT_EQ(view.state, IPP_JSTATE_COMPLETED) << view.message << machine_.Errors();
    // Read right after the state turned to completed, with no further wait: completion must not be
    // told before the last byte of the second copy is out, 132 bytes in all.
    EXPECT_EQ(Printed(), kPostScript + kPostScript);  // both copies, unchanged
}

// No avahi-daemon is reachable (no system bus): one line says the
// printer is not advertised, and it prints all the same.
TEST_F(IppPrinter, WithoutAvahiOneLineSaysSoAndItPrints) {
    // The program inherits the environment at its start, so the variable has to be set before Boot
    // and is taken away after it. It names a socket in the test's own root that the test never
    // creates, so connecting to the bus fails.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + root_ + "/no-bus").c_str(), 1);
    Boot("postscript");
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    int id = IppClient(port_).Print(kPostScript, "Letter", "application/postscript");
    ASSERT_GT(id, 0);
    EXPECT_EQ(AwaitState(id, IPP_JSTATE_COMPLETED).state, IPP_JSTATE_COMPLETED);
    std::string errors = machine_.Errors();
    size_t line = errors.find("the printer is not advertised by DNS-SD");
    EXPECT_NE(line, std::string::npos) << errors;
    // The search starts at the end of the line found, so any later mention of DNS-SD fails the
    // test. If the line was missing, both inner searches give npos and only the check above fails.
    EXPECT_EQ(errors.find("DNS-SD", errors.find('\n', line)), std::string::npos) << errors;  // once
}

TEST_F(IppPrinter, OnlyItsUserCancelsAJob) {
    Boot("postscript", {"PAUSED=YES"});
    IppClient client(port_);
    int id = client.Print(kPostScript, "Letter", "application/postscript", nullptr, "ann");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(machine_.WaitFor([&] { return IppClient(port_).Job(id).message == "paused in Spoolsteward's queue"; }));
    EXPECT_EQ(IppClient(port_).Cancel(id, "bob"), IPP_STATUS_ERROR_NOT_AUTHORIZED);
    // The refusal must also leave the job as it was, so that the cancel by ann below still finds
    // it pending.
    EXPECT_EQ(IppClient(port_).Job(id).state, IPP_JSTATE_PENDING);
    EXPECT_EQ(IppClient(port_).Cancel(id, "ann"), IPP_STATUS_OK);
    IppClient::JobView view = AwaitState(id, IPP_JSTATE_CANCELED);
    EXPECT_EQ(view.reasons, "job-canceled-by-user");
    // It left Spoolsteward's queue.
    ProgramProcess* jobs = spoolctl_run::New(root_);
    ASSERT_TRUE(jobs->Start({"jobs"}, "/dev/null"));
    EXPECT_EQ(jobs->ExitCode(), 0);
    EXPECT_EQ(jobs->Output().find("Letter"), std::string::npos) << jobs->Output();
    delete jobs;
    EXPECT_EQ(IppClient(port_).Cancel(id, "ann"), IPP_STATUS_ERROR_NOT_POSSIBLE);  // it has ended
}

TEST_F(IppPrinter, CancelMyJobsCancelsTheUsersOwnAlone) {
    Boot("postscript", {"PAUSED=YES"});
    // The other user's job lies between the two of ann, so a cancel that stopped at the first
    // foreign job, or took all of them, would show.
    int ann1 = IppClient(port_).Print(kPostScript, "A1", "application/postscript", nullptr, "ann");
    int bob = IppClient(port_).Print(kPostScript, "B1", "application/postscript", nullptr, "bob");
    int ann2 = IppClient(port_).Print(kPostScript, "A2", "application/postscript", nullptr, "ann");
    ASSERT_TRUE(ann1 > 0 && bob > 0 && ann2 > 0);
    // All three must have reached the queue before the cancel, or a job still on its way might be
    // missed for reasons of timing.
    for (int id : {ann1, bob, ann2})
        ASSERT_TRUE(
            machine_.WaitFor([&] { return IppClient(port_).Job(id).message == "paused in Spoolsteward's queue"; }));
    IppClient client(port_);
    ipp_t* answer = client.Send(client.Request(IPP_OP_CANCEL_MY_JOBS, "ann"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(ippGetStatusCode(answer), IPP_STATUS_OK);
    ippDelete(answer);
    EXPECT_EQ(AwaitState(ann1, IPP_JSTATE_CANCELED).state, IPP_JSTATE_CANCELED);
    EXPECT_EQ(AwaitState(ann2, IPP_JSTATE_CANCELED).state, IPP_JSTATE_CANCELED);
    // Asked only after both of ann's jobs were awaited as canceled, so the cancel has had its
    // effect by the time bob's job is looked at.
    EXPECT_EQ(IppClient(port_).Job(bob).state, IPP_JSTATE_PENDING);
}

// The literal is split because a hex escape takes every hex digit that follows: \x1b written
// directly before E would be read as one escape, \x1bE. The bytes begin and end with the PCL
// reset, ESC E.
const std::string kPcl =
    "\x1b"
    "E\x1b&l0O"
    "PCL page\f\x1b"
    "E";

// The document makers share one signature so that the case table can hold them as function
// pointers. Those with fixed bytes ignore the root; the PDF and JPEG makers need it for
// ghostscript's files, and it exists only once a test runs.
std::string PostScriptDocument(const std::string&) {
    return kPostScript;
}
std::string PclDocument(const std::string&) {
    return kPcl;
}
// The two letters c3 bc and c3 9f have Latin-1 bytes, fc and df, while e2 98 83 (U+2603) has none.
// The case Utf8TextAsLatin1 therefore expects a question mark in its place.
std::string Utf8Document(const std::string&) {
    return "Gr\xc3\xbc\xc3\x9f"
           "e \xe2\x98\x83\n";
}
// A page that ghostscript draws.
std::string PageDocument(const std::string&) {
    return "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Page) show showpage\n";
}
// The page rendered by ghostscript's `device` in `root`.
std::string Rendered(const std::string& root, const char* device) {
    StoreHostFile(root + "/page.ps", PageDocument(root));
    std::string out = root + "/page." + device;
    // A failed ghostscript run gives an empty string, which the test stops at before it sends
    // anything.
    return Ghostscript(root + "/page.ps", device, 20, out) ? HostFileContents(out) : "";
}
std::string PdfDocument(const std::string& root) {
    return Rendered(root, "pdfwrite");
}
std::string JpegDocument(const std::string& root) {
    return Rendered(root, "jpeg");
}

// The two strings choose how strictly a case is checked. An empty `begins` makes it a refusal, an
// empty `holds` demands that the print equals `begins` byte for byte, and with both set the print
// must start with the one and contain the other. The status is compared in all three.
struct FormatCase {
    const char* name;
    const char* type;    // the printer's
    const char* format;  // the document's, as the client says
    std::string (*document)(const std::string& root);
    ipp_status_t status;  // the answer to Print-Job
    std::string begins;   // what reaches the printer begins with; empty: nothing
    std::string holds;    // what else it holds; empty: nothing else but `begins`
};

// Joins the fixture with the case as parameter, so each row of the table gets a machine, root and
// port of its own.
class IppFormats : public IppPrinter, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(IppFormats, PrintWhatThePrinterTakesConvertedAndRefuseTheRest) {
    const FormatCase& c = GetParam();
    Boot(c.type);
    std::string data = c.document(root_);
    ASSERT_FALSE(data.empty());
    ipp_status_t status;
    // A refused document gives no job: `status` then carries the reason and the id is 0.
    int id = IppClient(port_).Print(data, "Doc", c.format, &status);
    EXPECT_EQ(status, c.status) << ippErrorString(status);
    if (c.begins.empty()) {
        EXPECT_EQ(id, 0);
        // What was refused is never printed: a job that follows prints alone.
        int next = IppClient(port_).Print(c.type == std::string("generic") ? "ok\n" : kPostScript, "Next",
                                          "application/octet-stream");
        ASSERT_GT(next, 0);
        // Waiting for the second job gives a wrongly accepted first one time to come out ahead of
        // it.
        AwaitState(next, IPP_JSTATE_COMPLETED);
        // Five bytes are enough to tell the two apart, even when both are PostScript: the refused
        // page of UnknownFormat begins with %!PS and a newline, the job that follows with %!PS and
        // a hyphen.
        EXPECT_EQ(Printed().find(data.substr(0, 5)), std::string::npos);
        return;
    }
    ASSERT_GT(id, 0);
    IppClient::JobView view = AwaitState(id, IPP_JSTATE_COMPLETED);
    ASSERT_EQ(view.state, IPP_JSTATE_COMPLETED) << view.message << machine_.Errors();
    if (c.holds.empty()) {
        EXPECT_EQ(Printed(), c.begins);
    } else {
        // rfind with position 0 can match only at the very start, so this asks for a prefix.
        EXPECT_EQ(Printed().rfind(c.begins, 0), 0u) << Printed().substr(0, 40);
        EXPECT_NE(Printed().find(c.holds), std::string::npos);
    }
}

// Rows sent as application/octet-stream are judged by content: the same PCL passes unchanged to a
// pcl printer and is refused by a postscript one. A declared format counts over the content, so
// UnknownFormat is refused although its bytes are printable PostScript, and DeclaredTextIsTypeset
// shows its PostScript source as text on the page. In the PCL prefixes the reset is written \033E,
// because an octal escape ends after three digits and cannot swallow the E. The names become part
// of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, IppFormats,
    ::testing::Values(
        FormatCase{"PostScriptToPostScript", "postscript", "application/postscript", PostScriptDocument, IPP_STATUS_OK,
                   kPostScript, ""},
        FormatCase{"TypedByContent", "pcl", "application/octet-stream", PclDocument, IPP_STATUS_OK, kPcl, ""},
        FormatCase{"PostScriptToPcl", "pcl", "application/postscript", PageDocument, IPP_STATUS_OK, "\033E\x1b&l",
                   "\x1b*b"},
        FormatCase{"PclToPostScript", "postscript", "application/vnd.hp-pcl", PclDocument,
                   IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "", ""},
        FormatCase{"PclTypedOnPostScript", "postscript", "application/octet-stream", PclDocument,
                   IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "", ""},
        FormatCase{"PdfToPostScript", "postscript", "application/pdf", PdfDocument, IPP_STATUS_OK, "%!PS-Adobe-3.0\n",
                   "%%LanguageLevel: 2"},
        FormatCase{"PdfTypedToPcl", "pcl", "application/octet-stream", PdfDocument, IPP_STATUS_OK, "\033E\x1b&l",
                   "\x1b*b"},
        FormatCase{"PdfOnGeneric", "generic", "application/pdf", PdfDocument,
                   IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "", ""},
        FormatCase{"JpegToPostScript", "postscript", "image/jpeg", JpegDocument, IPP_STATUS_OK, "%!PS-Adobe", "image"},
        FormatCase{"JpegOnGeneric", "generic", "image/jpeg", JpegDocument,
                   IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "", ""},
        FormatCase{"UnknownFormat", "postscript", "image/urf", PageDocument,
                   IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "", ""},
        FormatCase{"Utf8TextAsLatin1", "generic", "text/plain", Utf8Document, IPP_STATUS_OK,
                   "Gr\xfc\xdf"
                   "e ?\n",
                   ""},
        // Declared text is printed as text, whatever it begins with.
        FormatCase{"DeclaredTextIsTypeset", "postscript", "text/plain", PostScriptDocument, IPP_STATUS_OK, "%!PS-Adobe",
                   "(%!PS-Adobe-3.0)S"}),
    [](const auto& info) { return std::string(info.param.name); });

// Validate-Job refuses by document-format as Print-Job does, and makes
// no job.
TEST_F(IppPrinter, ValidateJobRefusesWhatThePrinterTypeCannotPrint) {
    Boot("generic");
    for (const char* format : {"application/pdf", "image/pwg-raster", "image/urf"}) {
        IppClient client(port_);
        ipp_t* request = client.Request(IPP_OP_VALIDATE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
        ipp_t* answer = client.Send(request);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(ippGetStatusCode(answer), IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED) << format;
        ippDelete(answer);
    }
    IppClient client(port_);
    ipp_t* request = client.Request(IPP_OP_VALIDATE_JOB);
    // The counterpart: the same request with a format this printer takes is accepted, so the
    // refusals above come from the format and not from the request.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "text/plain");
    ipp_t* answer = client.Send(request);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(ippGetStatusCode(answer), IPP_STATUS_OK);
    ippDelete(answer);
}

// page-ranges: PDF and PostScript print the pages asked for (PostScript
// then passes ghostscript too); a document whose pages cannot be chosen
// prints whole, and the answer says page-ranges was ignored.
TEST_F(IppPrinter, PageRangesChooseThePagesOfWhatCanBeChosen) {
    Boot("postscript");
    const std::string three =
        "%!PS\n/Helvetica findfont 24 scalefont setfont\n72 700 moveto (One) show showpage\n"
        "72 700 moveto (Two) show showpage\n72 700 moveto (Three) show showpage\n";
    StoreHostFile(root_ + "/three.ps", three);
    // The PDF is made from the same source, so both documents have the same three pages to choose
    // from.
    ASSERT_TRUE(Ghostscript(root_ + "/three.ps", "pdfwrite", 72, root_ + "/three.pdf"));
    struct Case {
        std::string document;
        const char* format;
        ipp_status_t status;
        // Pages 2 to 3 are asked for, which leaves two of three, hence %%Pages: 2. Plain text has
        // no such choice, so its case looks for the text itself.
        std::string holds;  // what the print holds
    } cases[] = {
        {HostFileContents(root_ + "/three.pdf"), "application/pdf", IPP_STATUS_OK, "%%Pages: 2"},
        {three, "application/postscript", IPP_STATUS_OK, "%%Pages: 2"},
        {"Plain text\n", "text/plain", IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "(Plain text)S"},
    };
    for (const Case& c : cases) {
        // Taken before the job is sent. The capture grows over the loop, and without this offset
        // the %%Pages: 2 of the PDF case would also satisfy the PostScript case.
        size_t before = Printed().size();
        IppClient client(port_);
        ipp_t* request = client.Request(IPP_OP_PRINT_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, c.format);
        // Belongs to the job group, which has to follow the operation group in an IPP message, so
        // document-format is added first.
        ippAddRange(request, IPP_TAG_JOB, "page-ranges", 2, 3);
        ipp_t* answer = client.Send(request, c.document);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(ippGetStatusCode(answer), c.status) << c.format;
        ipp_attribute_t* id = ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER);
        ASSERT_NE(id, nullptr);
        // The id is read out of the answer before the answer is deleted, since the attribute found
        // lives inside it.
        IppClient::JobView view = AwaitState(ippGetInteger(id, 0), IPP_JSTATE_COMPLETED);
        ippDelete(answer);
        ASSERT_EQ(view.state, IPP_JSTATE_COMPLETED) << c.format << ": " << view.message;
        std::string printed = Printed().substr(before);
        EXPECT_NE(printed.find(c.holds), std::string::npos) << c.format << ": " << printed.substr(0, 200);
    }
}

// The printer's jobs outlive a restart of the machine: one that printed
// is still listed as completed, one waiting in the queue is still pending
// with its name and user, and its user may cancel it; new jobs take new
// ids.
TEST_F(IppPrinter, ItsJobsOutliveARestart) {
    Boot("postscript", {"PAUSED=YES"});
    int waiting = IppClient(port_).Print(kPostScript, "Grüße", "application/postscript", nullptr, "ann");
    int printed = IppClient(port_).Print(kPostScript, "Done", "application/postscript", nullptr, "bob");
    ASSERT_TRUE(waiting > 0 && printed > 0);
    for (int id : {waiting, printed})
        ASSERT_TRUE(machine_.WaitFor([&] {
            return IppClient(port_).Job(id).message == "paused in Spoolsteward's queue";
        })) << machine_.Errors();
    ASSERT_TRUE(Queue({"job", "2", "activate"}));  // "Done", below "Grüße"
    ASSERT_EQ(AwaitState(printed, IPP_JSTATE_COMPLETED).state, IPP_JSTATE_COMPLETED);
    machine_.Signal(SIGTERM);
    // The first program must have ended before the second starts, as both use the same root and
    // port. The exit code 0 also shows that SIGTERM led to an orderly end.
    ASSERT_EQ(machine_.ExitCode(), 0) << machine_.Errors();

    ProgramProcess again(root_, SPOOLSTEWARD_BINARY, "again-");
    ASSERT_TRUE(again.Start({"PAUSED=YES"}));
    ASSERT_TRUE(again.WaitFor([this] { return spoolctl_run::Captures(root_); })) << again.Errors();
    IppClient::JobView view;
    ASSERT_TRUE(again.WaitFor([&] {
        view = IppClient(port_).Job(waiting);
        // The queue read back holds its jobs below the marker.
        return view.state == IPP_JSTATE_PENDING &&
               view.message == "held below the next-job marker in Spoolsteward's queue";
    })) << view.state
        << " " << view.message << again.Errors();
    EXPECT_EQ(view.name, "Grüße");
    view = IppClient(port_).Job(printed);
    EXPECT_EQ(view.state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(view.name, "Done");
    int next = IppClient(port_).Print(kPostScript, "Next", "application/postscript", nullptr, "ann");
    // `printed` was the last id given before the restart, so a larger one shows that numbering
    // went on instead of starting again.
    EXPECT_GT(next, printed);
    EXPECT_EQ(IppClient(port_).Cancel(waiting, "bob"), IPP_STATUS_ERROR_NOT_AUTHORIZED);
    EXPECT_EQ(IppClient(port_).Cancel(waiting, "ann"), IPP_STATUS_OK);
    ASSERT_TRUE(again.WaitFor([&] { return IppClient(port_).Job(waiting).state == IPP_JSTATE_CANCELED; }));
    std::unique_ptr<ProgramProcess> jobs(spoolctl_run::New(root_));
    ASSERT_TRUE(jobs->Start({"jobs"}, "/dev/null"));
    EXPECT_EQ(jobs->ExitCode(), 0);
    // Only the ASCII start of the name is searched, so the check does not hang on how the rest is
    // encoded; neither Done nor Next contains it.
    EXPECT_EQ(jobs->Output().find("Gr"), std::string::npos) << jobs->Output();
}

// The icons printer-icons names are PNG pictures the printer serves.
TEST_F(IppPrinter, ItsIconsAreServedAsPngs) {
    Boot("postscript");
    IppClient client(port_);
    ipp_t* request = client.Request(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-icons");
    ipp_t* answer = client.Send(request);
    ASSERT_NE(answer, nullptr);
    ipp_attribute_t* icons = ippFindAttribute(answer, "printer-icons", IPP_TAG_URI);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(ippGetCount(icons), 3);
    for (int i = 0; i < ippGetCount(icons); ++i) {
        char scheme[16], user[16], host[64], resource[256];
        int port = 0;
        ASSERT_EQ(httpSeparateURI(HTTP_URI_CODING_ALL, ippGetString(icons, i, nullptr), scheme, sizeof scheme, user,
                                  sizeof user, host, sizeof host, &port, resource, sizeof resource),
                  HTTP_URI_STATUS_OK);
        EXPECT_STREQ(scheme, "http");
        // The URI must lead back to this very machine: the port compared is the one written to
        // host.conf.
        EXPECT_EQ(port, port_);
        http_t* http = httpConnect2(host, port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 10000, nullptr);
        ASSERT_NE(http, nullptr);
        httpClearFields(http);
        ASSERT_EQ(httpGet(http, resource), 0);
        http_status_t status;
        // httpUpdate gives CONTINUE while the answer's header is still being read. The content
        // type and the body can be asked for only after this loop.
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        EXPECT_EQ(status, HTTP_STATUS_OK) << resource;
        EXPECT_STREQ(httpGetField(http, HTTP_FIELD_CONTENT_TYPE), "image/png");
        std::string png;
        char buffer[4096];
        // Ends at 0, the end of the body, and also on a negative result, an error. A picture cut
        // off before its eighth byte then fails the signature check.
        for (ssize_t n; (n = httpRead2(http, buffer, sizeof buffer)) > 0;) png.append(buffer, static_cast<size_t>(n));
        EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << resource;
        httpClose(http);
    }
    ippDelete(answer);
}

TEST_F(IppPrinter, AJobThatCannotBeStoredIsAbortedWithTheReason) {
    {
        // The machine inherits the limit: no file of the root grows past it.
        signal(SIGXFSZ, SIG_IGN);
        // The limit lives only in this block, so it is in force while the program starts. The
        // ignored SIGXFSZ is inherited as well, and so a write past 65536 bytes fails with an
        // error instead of killing the program.
        FileSizeLimit limit(64 * 1024);
        Boot("postscript");
    }
    ipp_status_t status;
    // 66 bytes of PostScript and 204800 of filler exceed the limit about three times over. The
    // filler is a single PostScript comment, so size is the only thing wrong with the document.
    int id =
        IppClient(port_).Print(kPostScript + std::string(200 * 1024, '%'), "Big", "application/postscript", &status);
    EXPECT_EQ(status, IPP_STATUS_ERROR_INTERNAL);
    EXPECT_EQ(id, 0);
    ipp_t* request = IppClient(port_).Request(IPP_OP_GET_JOBS);
    // The client got no id to ask about, so the job has to be found by listing. In IPP, completed
    // here covers all jobs that have ended, aborted ones included.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "completed");
    const char* wanted[] = {"job-state", "job-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    IppClient client(port_);
    ipp_t* answer = client.Send(request);
    ASSERT_NE(answer, nullptr);
    // The first job-state in the answer is enough, as this test sends only one job.
    ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    ipp_attribute_t* message = ippFindAttribute(answer, "job-state-message", IPP_TAG_TEXT);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(ippGetInteger(state, 0), IPP_JSTATE_ABORTED);
    ASSERT_NE(message, nullptr);
    // The second half is the system's text for EFBIG, the error of a write past the file size
    // limit, so the cause reaches the client.
    EXPECT_EQ(std::string(ippGetString(message, 0, nullptr)), "the document could not be stored: File too large");
    ippDelete(answer);
    EXPECT_EQ(Printed(), "");
}

}  // namespace
