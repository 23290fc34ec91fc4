// ParseByteString: the kinds of bytes of a command text and the ends of
// the text, as one table; a command of the Commands menu sent while the
// printer is caught becomes a job named after it.
#include "printing/printer_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory_pool.h"
#include "printing/config_file.h"
#include "support/eventually.h"
#include "support/queue_fixture.h"

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    std::vector<UBYTE> bytes;
};

class ParseByteStringTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseByteStringTest, GivesTheBytes) {
    const ParseCase& c = GetParam();
    std::vector<UBYTE> out(std::strlen(c.text) + 1, 0xEE);
    LONG count = ParseByteString(c.text, out.data());
    ASSERT_LE(count, static_cast<LONG>(std::strlen(c.text)));
    out.resize(static_cast<size_t>(count));
    EXPECT_EQ(out, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseByteStringTest,
                         ::testing::Values(ParseCase{"DecimalQuotedAndHex", "27,'A',$1b 10", {27, 65, 27, 10}},
                                           ParseCase{"HexOfEitherCase", "$1B$ff$Ab", {27, 255, 171}},
                                           ParseCase{"ValuesModulo256", "300,$1ff", {44, 255}},
                                           ParseCase{"ADollarWithoutDigitsIsZero", "$,5", {0, 5}},
                                           ParseCase{"OtherCharactersOnlySeparate", "1;x 2", {1, 2}},
                                           ParseCase{"AQuoteTakesAnyCharacter", "'1''$'", {'1', '$'}},
                                           ParseCase{"AQuoteAtTheEndIsZero", "7'", {7, 0}},
                                           ParseCase{"AQuoteWithOneCharacterLeft", "7'A", {7, 'A'}},
                                           ParseCase{"AnEmptyTextIsNoBytes", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

class PrinterCommandTest : public JobQueueTest {
protected:
    void SetUp() override {
        JobQueueTest::SetUp();
        if (HasFatalFailure()) return;
        // The printer caught as at a default start: printer.device's port.
        StopCapture();
        settings[OPT_PATCH] = 1;
        wedgeMode = WEDGE_PRINTER_TASK;
        ASSERT_TRUE(StartCapture());
        nextJobMarker->active = 0;  // the job stays to be looked at
    }
    void TearDown() override {
        FreeCommandList();
        JobQueueTest::TearDown();
    }
};

TEST_F(PrinterCommandTest, ACommandBecomesAJobNamedAfterItWithItsBytes) {
    // Bytes outside the printer's command sequences pass the generic
    // driver unchanged.
    MakeFile("commands", "Paper tray 2:27,'&',$6c,2 , 200\n\n", nullptr);
    ASSERT_TRUE(ReadConfigFile("commands"));
    ASSERT_EQ(commandCount, 1);
    SendPrinterCommand(commandList->mlh_Head);
    EXPECT_TRUE(Eventually([&] {
        ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal));
        Job* job = FindJob("sw000Paper tray 2");
        return job && job->size != 0;
    }));
    EXPECT_EQ(ReadHostFile("sw000Paper tray 2"), std::string("\x1b&\x6c\x02\xc8"));
}

}  // namespace
