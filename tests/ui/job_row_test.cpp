// The job list's rows as the window shows them: the marker, sizes, the
// full names of ENUM, the printing job's pen and the cut columns.
#include "ui/job_row.h"

#include <cmath>

#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "support/main_window_fixture.h"

namespace {

using JobSizeText = BootedPlatform;  // the texts are formatted with exec's RawDoFmt

TEST_F(JobSizeText, BytesKilobytesAndMegabytesRoundAsShown) {
    const struct {
        ULONG size;
        const char* text;
    } cases[] = {
        {0, "0"},
        {48, "48"},
        {1023, "1023"},
        {1024, "1K"},
        {1048, "1K"},
        {1536, "2K"},
        {1535, "1K"},
        {1048575, "1024K"},
        {1048576, "1.0M"},
        {1572864, "1.5M"},
        {2055209, "2.0M"},
        {10433332, "9.9M"},
        {10480000, "10.0M"},
        {0xFFFFFFFFu, "4096.0M"},
    };
    for (const auto& c : cases) {
        // The buffer has to hold the longest text of the table, "4096.0M", seven characters and
        // the NUL.
        char text[SIZE_TEXT_SIZE];
        FormatJobSize(text, c.size);
        EXPECT_STREQ(text, c.text) << c.size;
    }
}

using JobRowTest = MainWindowTest;

// The marker's whole row is bold, its numbers too.
TEST_F(JobRowTest, AnEmptyQueueShowsOnlyTheMarkerInBoldWithItsCountAndNoSize) {
    Row marker = RowAt(0);
    // the marker is selected: the fill pens
    EXPECT_TRUE(ShowsText("<< Next Job >>", marker.x0, marker.baseline, Pen(FILLTEXTPEN), FSF_BOLD));
    // The same text in the plain style must not match at this place, or the bold check above would
    // prove nothing.
    EXPECT_FALSE(ShowsText("<< Next Job >>", marker.x0, marker.baseline, Pen(FILLTEXTPEN)));
    EXPECT_TRUE(ShowsTextEndingAt("1", CopiesEnd(marker), marker.baseline, Pen(FILLTEXTPEN), FSF_BOLD));
    // Right of the copies nothing stands in the text pen, so the marker of an empty queue shows
    // neither a size nor a date.
    EXPECT_FALSE(AnyPen(CopiesEnd(marker) + 1, marker.minY, marker.maxX, marker.maxY, Pen(FILLTEXTPEN)));
    Row below = RowAt(1);
    // The row under the marker belongs to no entry; text in it would be left over or drawn past
    // the end of the list.
    EXPECT_FALSE(AnyPen(below.minX, below.minY, below.maxX, below.maxY, Pen(TEXTPEN)));
}

TEST_F(JobRowTest, TwoJobsShowTheirSizesAndTheMarkerTheirSum) {
    Queue("sw001Letter", 1000);
    Queue("sw002Note", 48);
    Row first = RowAt(0), second = RowAt(1), marker = RowAt(2);
    EXPECT_TRUE(ShowsText("Letter", first.x0, first.baseline, Pen(FILLTEXTPEN)));  // selected, the first entry
    EXPECT_TRUE(ShowsTextEndingAt("1000", SizeEnd(first), first.baseline, Pen(FILLTEXTPEN)));
    EXPECT_TRUE(ShowsText("Note", second.x0, second.baseline, Pen(TEXTPEN)));
    EXPECT_TRUE(ShowsTextEndingAt("48", SizeEnd(second), second.baseline, Pen(TEXTPEN)));
    EXPECT_TRUE(ShowsText("<< Next Job >>", marker.x0, marker.baseline, Pen(TEXTPEN), FSF_BOLD));
    // 1000 + 48 = 1048 bytes, which the marker shows as 1K. Either size alone would show as plain
    // bytes, so this text can only come from the sum.
    EXPECT_TRUE(ShowsTextEndingAt("1K", SizeEnd(marker), marker.baseline, Pen(TEXTPEN), FSF_BOLD));
}

TEST_F(JobRowTest, AJobStillSpooledShowsAQuestionMark) {
    // A size of 0 stands for a job whose spooling has not ended, so the row shows a question mark
    // and not "0".
    Queue("sw001Letter", 0);
    // Entry 1 is the marker. Selecting it leaves the job's row in the plain text pen that the
    // check below looks for.
    selectedIndex = 1;
    RefreshJobList(FALSE);
    Row row = RowAt(0);
    EXPECT_TRUE(ShowsTextEndingAt("?", SizeEnd(row), row.baseline, Pen(TEXTPEN)));
}

TEST_F(JobRowTest, EnumWidensTheNameColumnAndShowsTheNumber) {
    // The width is kept before the window is reopened, since nameWidth is a global that the new
    // layout overwrites.
    UWORD narrow = nameWidth;
    settings[OPT_FULLNAME] = -1;
    // The column widths are worked out when the window opens, so the changed setting needs a new
    // window to show.
    Reopen();
    Queue("sw007Report", 500);
    // The column grows from 25 to 29 characters, the four that ".007" adds to a name. The number
    // comes from the digits behind "sw" in the spool name.
    EXPECT_EQ(nameWidth, 29 * charWidth);
    EXPECT_EQ(narrow, 25 * charWidth);
    Row job = RowAt(0), marker = RowAt(1);
    EXPECT_TRUE(ShowsText("Report.007", job.x0, job.baseline, Pen(FILLTEXTPEN)));
    EXPECT_TRUE(ShowsText("<< Next Job >>", marker.x0, marker.baseline, Pen(TEXTPEN), FSF_BOLD));
    EXPECT_TRUE(ShowsTextEndingAt("500", SizeEnd(job), job.baseline, Pen(FILLTEXTPEN)));
}

TEST_F(JobRowTest, ThePrintingJobIsHighlightedAlsoWhileSelected) {
    drawInfo->dri_Pens[HIGHLIGHTTEXTPEN] = 6;  // apart from every other pen of the row
    Job* printed = Queue("sw001Letter", 1000);
    Queue("sw002Note", 48);
    // Setting currentJob is enough for the row to count as printing; no print is started.
    currentJob = printed;
    for (LONG selected : {0, 1}) {
        selectedIndex = selected;
        RefreshJobList(TRUE);
        Row row = RowAt(0);
        EXPECT_TRUE(ShowsText("Letter", row.x0, row.baseline, 6)) << selected;
        EXPECT_TRUE(ShowsTextEndingAt("1000", SizeEnd(row), row.baseline, 6)) << selected;
        Row other = RowAt(1);
        // Only the printing job keeps its pen when selected. The other row changes to the fill
        // text pen as usual, which shows that the selection did move.
        EXPECT_TRUE(ShowsText("Note", other.x0, other.baseline, Pen(selected == 1 ? FILLTEXTPEN : TEXTPEN)));
    }
}

TEST_F(JobRowTest, ALongNameAndALongDateAreCutAtTheirColumns) {
    Job* job = Queue("sw001ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 1000);
    std::strcpy(job->dateText, "Wednesday 30-Dec-26");
    std::strcpy(job->timeText, "23:59:58");
    selectedIndex = 1;
    RefreshJobList(FALSE);
    Row row = RowAt(0);
    // The name has 32 characters and the column 25, so it ends at Y.
    EXPECT_TRUE(ShowsText("ABCDEFGHIJKLMNOPQRSTUVWXY", row.x0, row.baseline, Pen(TEXTPEN)));
    LONG nameEnd = row.x0 + nameWidth;
    // The checked strip begins where the name column ends and stops before the last character cell
    // of the copies, where the one-digit count stands.
    EXPECT_FALSE(AnyPen(nameEnd, row.minY, CopiesEnd(row) - charWidth - 1, row.maxY, Pen(TEXTPEN)));
    // the date gets the room that the time and one blank leave
    LONG room = dateWidth - (TextWidth("23:59:58") + charWidth);
    // The division drops a partly fitting character: with 100 pixels of room and characters 8
    // wide, 12 are shown and 4 pixels stay empty.
    ULONG shown = static_cast<ULONG>(room / charWidth);
    std::string cut = std::string("Wednesday 30-Dec-26").substr(0, shown);
    // If the whole date fitted, nothing would be cut and the checks below would pass without
    // testing the cut.
    ASSERT_LT(shown, std::strlen(job->dateText));
    EXPECT_TRUE(ShowsText(cut.c_str(), DateStart(row), row.baseline, Pen(TEXTPEN)));
    EXPECT_TRUE(ShowsTextEndingAt("23:59:58", row.maxX - 2, row.baseline, Pen(TEXTPEN)));
    LONG timeStart = row.maxX - 2 - TextWidth("23:59:58");
    // The gap between the cut date and the time must be empty, or half a character of the date
    // could run into the time.
    EXPECT_FALSE(AnyPen(DateStart(row) + TextWidth(cut.c_str()), row.minY, timeStart - 1, row.maxY, Pen(TEXTPEN)));
}

// Each state draws its own mark in the row's left margin, in the row's
// text pen: a full bar printing, two thin bars paused, a dotted line held
// below the marker, nothing for an active job in its turn.
TEST_F(JobRowTest, EachRowShowsItsStateInAMarkBesideTheName) {
    Job* printed = Queue("sw001Printed", 100);
    Job* paused = Queue("sw002Paused", 100);
    Queue("sw003Waiting", 100);
    // NewJob only makes the job. AppendJob then puts it at the very end of the list, while Queue
    // places its jobs above the marker.
    Job* held = NewJob("sw004Held", 1, 1);  // as restored at start-up: below the marker
    ASSERT_NE(held, nullptr);
    // Without a size the job would count as still spooling, which is another state than the held
    // one.
    held->size = 100;
    AppendJob(held);
    paused->active = 0;
    currentJob = printed;
    selectedIndex = 3;  // the marker
    RefreshJobList(TRUE);
    // The order is printed, paused, waiting, marker, held. The table below names rows by these
    // positions, so it relies on the held job being at 4.
    ASSERT_EQ(EntryPosition(held), 4);
    const struct {
        LONG row;
        const char* columns;  // the margin's three columns: x set, . not
        bool dotted;
    } cases[] = {
        {0, "xxx", false},
        {1, "x.x", false},
        {2, "...", false},
        {4, ".x.", true},
    };
    for (const auto& c : cases) {
        Row row = RowAt(c.row);
        UWORD pen = c.row == 0 ? Pen(HIGHLIGHTTEXTPEN) : Pen(TEXTPEN);
        for (LONG column = 0; column < 3; ++column) {
            bool set = c.columns[column] == 'x';
            LONG x = row.minX + column;
            LONG middle = row.minY + fontHeight / 2;
            // Two neighbouring lines are read because a dotted mark sets only one of them; a
            // single line could fall into a gap.
            bool shown = WindowPen(x, middle) == pen || WindowPen(x, middle + 1) == pen;
            EXPECT_EQ(shown, set) << c.row << " column " << column;
            if (set && c.dotted) {
                // Exactly one of the two pixels is set in a dotted line, both in a solid bar.
                EXPECT_NE(WindowPen(x, middle) == pen, WindowPen(x, middle + 1) == pen) << c.row;
            }
        }
        // The rest of the margin, from the fourth column up to the name, must stay free of the
        // mark.
        EXPECT_FALSE(AnyPen(row.minX + 3, row.minY, row.x0 - 1, row.maxY, pen)) << c.row;
    }
}

TEST_F(JobRowTest, ALockedJobsNameIsUnderlinedAndAnIncompleteOnesSlanted) {
    Job* job = Queue("sw001Kept", 100);
    selectedIndex = 1;
    RefreshJobList(FALSE);
    Row row = RowAt(0);
    // The plain name is checked first, so that the styles below are known to come from the two
    // flags.
    EXPECT_TRUE(ShowsText("Kept", row.x0, row.baseline, Pen(TEXTPEN)));
    const struct {
        WORD locked, incomplete;
        ULONG style;
    } cases[] = {{1, 0, FSF_UNDERLINED}, {0, 1, FSF_ITALIC}, {1, 1, FSF_UNDERLINED | FSF_ITALIC}};
    for (const auto& c : cases) {
        job->locked = c.locked;
        job->incomplete = c.incomplete;
        // The flags are written straight into the job, which redraws nothing, so the list has to
        // be refreshed for each case.
        RefreshJobList(TRUE);
        EXPECT_TRUE(ShowsText("Kept", row.x0, row.baseline, Pen(TEXTPEN), c.style)) << c.style;
        EXPECT_FALSE(ShowsText("Kept", row.x0, row.baseline, Pen(TEXTPEN))) << c.style;
    }
}

// Locking a job, from the menu or the command port, shows in its row at
// once.
TEST_F(JobRowTest, LockingAJobRedrawsItsRow) {
    MakeSpoolFile("sw001Kept", 100);  // its comment carries the lock
    Job* job = Queue("sw001Kept", 100);
    selectedIndex = 1;
    RefreshJobList(FALSE);
    Row row = RowAt(0);
    // No RefreshJobList follows here or after the unlocking: SetJobLocked itself has to redraw the
    // row.
    SetJobLocked(job, 1);
    EXPECT_TRUE(ShowsText("Kept", row.x0, row.baseline, Pen(TEXTPEN), FSF_UNDERLINED));
    SetJobLocked(job, 0);
    EXPECT_TRUE(ShowsText("Kept", row.x0, row.baseline, Pen(TEXTPEN)));
}

// Relative luminance and contrast as the web's accessibility rules define
// them, from the picture's own colours.
double Luminance(const UBYTE* rgb) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int gun = 0; gun < 3; ++gun) {
        double c = rgb[gun] / 255.0;
        c = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        sum += weights[gun] * c;
    }
    return sum;
}

TEST_F(JobRowTest, TheJobInPrintReadsAtAContrastOfAtLeastFourAndAHalf) {
    Job* printed = Queue("sw001Letter", 1000);
    Queue("sw002Note", 48);
    currentJob = printed;
    for (LONG selected : {0, 1}) {
        selectedIndex = selected;
        RefreshJobList(TRUE);
        Row row = RowAt(0);
        ASSERT_TRUE(ShowsText("Letter", row.x0, row.baseline, Pen(HIGHLIGHTTEXTPEN))) << selected;
        UWORD w = 0, h = 0;
        std::vector<UBYTE> rgb = host::ComposeScreenRGB(screen_, &w, &h);
        auto at = [&](LONG x, LONG y) {
            // Three bytes per pixel, row by row over the whole screen. With the window at 40, 60
            // and a screen 640 wide, the window's pixel 2, 3 is at (63 * 640 + 42) * 3 = 121086.
            // The pointer is valid only while rgb lives.
            return &rgb.at((static_cast<size_t>(mainWindow->TopEdge + y) * w + mainWindow->LeftEdge + x) * 3);
        };
        UWORD textPen = Pen(HIGHLIGHTTEXTPEN);
        const UBYTE* text = nullptr;
        // The name column is searched for the first pixel in the text pen, whose colour then
        // stands for the whole text.
        for (LONG x = row.x0; x < row.x0 + nameWidth && !text; ++x) {
            for (LONG y = row.minY; y <= row.maxY && !text; ++y) {
                if (WindowPen(x, y) == textPen) text = at(x, y);
            }
        }
        ASSERT_NE(text, nullptr);
        // The row's top right corner lies beyond the end of the time, so it shows the background,
        // selected or not.
        const UBYTE* background = at(row.maxX - 1, row.minY);
        double lighter = std::max(Luminance(text), Luminance(background));
        double darker = std::min(Luminance(text), Luminance(background));
        // The lighter colour goes on top, so the ratio is at least 1. Black on white gives 1.05 /
        // 0.05 = 21.
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << selected;
    }
}

}  // namespace
