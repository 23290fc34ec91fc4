// The display's settings in host.conf: a value the display cannot use is
// reported with its line, as a line that is no setting is, and the default
// holds; good values are taken.
#include "display/display.h"
#include "support/booted_platform.h"

namespace {

class DisplaySettings : public BootedPlatform {
protected:
    void SetUp() override {}  // each test boots with its own host.conf

    // Boots with `conf` as host.conf; what the boot wrote to stderr.
    std::string Boot(const std::string& conf) {
        hostConf_ = conf;
        testing::internal::CaptureStderr();
        BootedPlatform::SetUp();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(DisplaySettings, UnusableValuesAreReportedWithTheirLineAndTheDefaultsHold) {
    std::string errors = Boot(
        "[display]\n"
        "backend = headless\n"
        "requester_timeout = abc\n"
        "# the screen\n"
        "screen = 0x0\n"
        "scale = 2x\n"
        "screen_font = DejaVu Sans/big\n");
    ASSERT_TRUE(booted_);
    for (const char* report :
         {"host.conf:3: ignored, not a number of seconds from 0 to 86400: requester_timeout = abc\n",
          "host.conf:5: ignored, not WIDTHxHEIGHT from 160x120 to 8192x8192: screen = 0x0\n",
          "host.conf:6: ignored, not a whole number from 1 to 8: scale = 2x\n",
          "host.conf:7: ignored, not NAME/SIZE with a size from 1 to 200: screen_font = DejaVu Sans/big\n"}) {
        EXPECT_NE(errors.find(report), std::string::npos) << errors;
    }
    const host::DisplayConfig& config = host::CurrentDisplayConfig();
    EXPECT_EQ(config.requesterTimeoutSeconds, 30u);
    EXPECT_EQ(config.screenWidth, 800);
    EXPECT_EQ(config.screenHeight, 600);
    EXPECT_EQ(config.scale, 1);
}

TEST_F(DisplaySettings, GoodValuesAreTakenWithoutAWord) {
    std::string errors = Boot(
        "[display]\nbackend = headless\nrequester_timeout = 0\nscreen = 640x480\nscale = 2\n"
        "screen_font = DejaVu Sans Mono/12\n");
    ASSERT_TRUE(booted_);
    EXPECT_EQ(errors.find("host.conf:"), std::string::npos) << errors;
    const host::DisplayConfig& config = host::CurrentDisplayConfig();
    EXPECT_EQ(config.requesterTimeoutSeconds, 0u);
    EXPECT_EQ(config.screenWidth, 640);
    EXPECT_EQ(config.screenHeight, 480);
    EXPECT_EQ(config.scale, 2);
    EXPECT_EQ(config.screenFont, "DejaVu Sans Mono");
    EXPECT_EQ(config.screenFontSize, 12);
}

}  // namespace
