/*
 * Checks DOS dates against the manual clock, which the base fixture starts at noon on kToday.
 * Stamps are days, minutes and ticks; the tests turn them into text and back, compare them, and
 * read them from files and drawers. Relative words such as "Today" depend on the clock at the time
 * of the call, so tests that advance it change what the same day number is called.
 */
#include <cstring>

#include "dos_fixture.h"

namespace {

class Dates : public DosTest {
protected:
    static constexpr LONG kToday = 17885;  // Sunday, 20 December 2026

    struct Texts {
        std::string day, date, time;
    };
    // Runs DateToStr with all three text buffers supplied. They are locals, so their contents are
    // copied into the returned strings before they go.
    Texts Format(LONG days, LONG minute, LONG tick, UBYTE format, UBYTE flags) {
        char day[LEN_DATSTRING], date[LEN_DATSTRING], time[LEN_DATSTRING];
        DateTime dt{};
        dt.dat_Stamp = {days, minute, tick};
        dt.dat_Format = format;
        dt.dat_Flags = flags;
        dt.dat_StrDay = day;
        dt.dat_StrDate = date;
        dt.dat_StrTime = time;
        EXPECT_TRUE(dos_->DateToStr(&dt));
        return {day, date, time};
    }
};

TEST_F(Dates, DateStampReadsThePlatformClock) {
    DateStamp now;
    EXPECT_EQ(dos_->DateStamp(&now), &now);
    EXPECT_EQ(now.ds_Days, kToday);
    EXPECT_EQ(now.ds_Minute, 12 * 60);
    EXPECT_EQ(now.ds_Tick, 0);
    AdvanceClock(61, 500000);
    dos_->DateStamp(&now);
    EXPECT_EQ(now.ds_Minute, 12 * 60 + 1);
    // The advance of 61.5 s is one minute, one second and half a second. At 50 ticks a second the
    // rest is 50 + 25 = 75 ticks.
    EXPECT_EQ(now.ds_Tick, 1 * TICKS_PER_SECOND + 25);
}

TEST_F(Dates, DelayWaitsOnThePlatformClock) {
    DateStamp before, after;
    dos_->DateStamp(&before);
    // This works out to 3000 ticks, or 60 s. The test never advances the clock itself, so the
    // minute between the stamps comes from Delay.
    dos_->Delay(25 * 60 * TICKS_PER_SECOND / 25);  // one minute
    dos_->DateStamp(&after);
    EXPECT_EQ(after.ds_Minute - before.ds_Minute, 1);
}

TEST_F(Dates, Formats) {
    // 5 March 2024, 09:07:03.
    LONG days = 16865;
    // Day 16865 is 46 years of 365 days, 11 leap days, and 64 days from 1 January to 5 March 2024.
    // FORMAT_DEF must give the same text as FORMAT_DOS.
    struct Case {
        UBYTE format;
        const char* date;
    } cases[] = {
        {FORMAT_DOS, "05-Mar-24"}, {FORMAT_INT, "24-03-05"},  {FORMAT_USA, "03-05-24"},
        {FORMAT_CDN, "05-03-24"},  {FORMAT_DEF, "05-Mar-24"},
    };
    for (const Case& c : cases) {
        Texts texts = Format(days, 9 * 60 + 7, 3 * TICKS_PER_SECOND, c.format, 0);
        EXPECT_EQ(texts.date, c.date) << int(c.format);
        EXPECT_EQ(texts.time, "09:07:03");
        EXPECT_EQ(texts.day, "Tuesday");
    }
}

TEST_F(Dates, Substitutions) {
    // With today a Sunday, weekday names reach back six days to Monday; seven days back would be
    // Sunday again, so the date is written out. Later days get a weekday name only with
    // DTF_FUTURE, though "Tomorrow" needs just DTF_SUBST.
    struct Case {
        LONG offset;
        UBYTE flags;
        const char* date;
    } cases[] = {
        {0, DTF_SUBST, "Today"},     {-1, DTF_SUBST, "Yesterday"},
        {1, DTF_SUBST, "Tomorrow"},  {-2, DTF_SUBST, "Friday"},
        {-6, DTF_SUBST, "Monday"},   {-7, DTF_SUBST, "13-Dec-26"},
        {3, DTF_SUBST, "23-Dec-26"}, {3, DTF_SUBST | DTF_FUTURE, "Wednesday"},
        {0, 0, "20-Dec-26"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(kToday + c.offset, 0, 0, FORMAT_DOS, c.flags).date, c.date) << c.offset;
    }
    // The substitutions follow the clock: a day later, today is yesterday.
    AdvanceClock(86400, 0);
    EXPECT_EQ(Format(kToday, 0, 0, FORMAT_DOS, DTF_SUBST).date, "Yesterday");
}

// The rows also cover a time without seconds, day 0 of the calendar and words in lower case.
// Without DTF_FUTURE a weekday name means the past one: "Friday" is two days before Sunday. Ticks
// are not compared.
TEST_F(Dates, StrToDateReadsWhatDateToStrWrites) {
    struct Case {
        UBYTE format;
        const char* date;
        const char* time;
        LONG days;
        LONG minute;
    } cases[] = {
        {FORMAT_DOS, "05-Mar-24", "09:07:03", 16865, 9 * 60 + 7},
        {FORMAT_INT, "24-03-05", "09:07", 16865, 9 * 60 + 7},
        {FORMAT_USA, "03-05-24", "00:00:00", 16865, 0},
        {FORMAT_CDN, "05-03-24", "23:59:59", 16865, 23 * 60 + 59},
        {FORMAT_DOS, "01-Jan-78", "00:00", 0, 0},
        {FORMAT_DOS, "Today", "12:00", kToday, 12 * 60},
        {FORMAT_DOS, "yesterday", "12:00", kToday - 1, 12 * 60},
        {FORMAT_DOS, "Friday", "12:00", kToday - 2, 12 * 60},
    };
    for (const Case& c : cases) {
        DateTime dt{};
        dt.dat_Format = c.format;
        dt.dat_StrDate = const_cast<STRPTR>(c.date);
        dt.dat_StrTime = const_cast<STRPTR>(c.time);
        ASSERT_TRUE(dos_->StrToDate(&dt)) << c.date;
        EXPECT_EQ(dt.dat_Stamp.ds_Days, c.days) << c.date;
        EXPECT_EQ(dt.dat_Stamp.ds_Minute, c.minute) << c.date;
    }
    // In turn: a day the month lacks, a day that is no number, an unknown month, an empty text and
    // a missing year. No time text is set, so the refusal comes from the date.
    for (const char* bad : {"31-Feb-24", "xx-Mar-24", "05-Foo-24", "", "05-Mar"}) {
        DateTime dt{};
        dt.dat_Format = FORMAT_DOS;
        dt.dat_StrDate = const_cast<STRPTR>(bad);
        EXPECT_FALSE(dos_->StrToDate(&dt)) << bad;
    }
    // Here only the time text is set, so the hour of 25 alone causes the failure.
    DateTime dt{};
    dt.dat_StrTime = const_cast<STRPTR>("25:00");
    EXPECT_FALSE(dos_->StrToDate(&dt));
}

TEST_F(Dates, CompareDatesIsNegativeWhenTheFirstIsLater) {
    DateStamp early{100, 725, 150};
    DateStamp later{100, 725, 151};
    DateStamp nextDay{101, 0, 0};
    EXPECT_LT(dos_->CompareDates(&later, &early), 0);
    EXPECT_GT(dos_->CompareDates(&early, &later), 0);
    EXPECT_EQ(dos_->CompareDates(&early, &early), 0);
    // The day outweighs the rest: minute 0 of day 101 is later than minute 725 of day 100.
    EXPECT_LT(dos_->CompareDates(&nextDay, &later), 0);
}

// File and drawer dates come from the platform clock: a drawer is dated
// when entries are added, removed or renamed in it.
TEST_F(Dates, FileAndDrawerDatesFollowTheClock) {
    // An empty name locks the current directory, which is the work drawer, so dateOf("") gives the
    // drawer's own date.
    auto dateOf = [this](const char* name) {
        BPTR lock = dos_->Lock(name, SHARED_LOCK);
        FileInfoBlock fib;
        dos_->Examine(lock, &fib);
        dos_->UnLock(lock);
        return fib.fib_Date;
    };
    BPTR file = dos_->Open("job", MODE_NEWFILE);
    dos_->Close(file);
    DateStamp created = dateOf("job");
    EXPECT_EQ(created.ds_Days, kToday);
    EXPECT_EQ(created.ds_Minute, 12 * 60);
    // The cast binds the returned temporary to a reference so its address can be taken; it lives
    // until the call is done.
    EXPECT_EQ(dos_->CompareDates(&created, &(const DateStamp&)dateOf("")), 0);

    AdvanceClock(120, 0);
    file = dos_->Open("job", MODE_OLDFILE);
    dos_->Write(file, "x", 1);
    dos_->Close(file);
    DateStamp written = dateOf("job");
    EXPECT_EQ(written.ds_Minute, 12 * 60 + 2);
    DateStamp drawer = dateOf("");
    // The file now says 12:02 while the drawer still says 12:00, and a negative result means the
    // first date is the later.
    EXPECT_LT(dos_->CompareDates(&written, &drawer), 0);  // writing is no change of the drawer

    struct Step {
        std::function<void()> change;
    };
    // The order matters: the rename makes the job2 that the next step deletes. CreateDir returns a
    // lock, which has to be released.
    std::vector<std::function<void()>> changes = {
        [this] { dos_->Rename("job", "job2"); },
        [this] { dos_->DeleteFile("job2"); },
        [this] { dos_->UnLock(dos_->CreateDir("dir")); },
    };
    // Each change happens a minute after the last, at 12:03, 12:04 and 12:05, so one that failed
    // to date the drawer would leave the earlier minute showing.
    LONG minute = 12 * 60 + 2;
    for (auto& change : changes) {
        AdvanceClock(60, 0);
        ++minute;
        change();
        EXPECT_EQ(dateOf("").ds_Minute, minute);
    }
}

}  // namespace
