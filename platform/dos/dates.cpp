// Dates: DateStamp and Delay on the platform clock, file dates, DateToStr,
// StrToDate and CompareDates.
//
// A DateStamp counts local time: days since 1 January 1978 (a Sunday),
// minutes past midnight and ticks of 1/50 s past the minute. The platform
// clock counts seconds since 1978 in UTC; the host's time zone makes the
// difference.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "platform/host.h"

namespace dos {

namespace {

// Converts between the platform clock's seconds, DateStamps and date texts. PlatformSecondsToStamp
// and StampToPlatformSeconds cross between UTC and local time with LocalOffset; CivilFromDays and
// DaysFromCivil turn day counts into calendar dates and back. Those two count from 1970 while a
// stamp counts from 1978, so their callers add or subtract 2922 days. DateToStr and StrToDate
// build on them, with ParseDate reading the words, weekdays and number formats that DateToStr
// writes. Nothing is cached: the current time comes from ClockNow at each use.
constexpr QUAD unixTo1978 = 2922LL * 86400;  // 1970-01-01 to 1978-01-01
constexpr LONG secondsPerDay = 86400;

const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The local time zone's offset from UTC at a platform time.
LONG LocalOffset(QUAD platformSeconds) {
    time_t unixTime = static_cast<time_t>(platformSeconds + unixTo1978);
    struct tm local;
    localtime_r(&unixTime, &local);
    // Seconds east of UTC at that very moment, daylight saving included: 3600 for UTC+1, so adding
    // it to UTC gives local time.
    return static_cast<LONG>(local.tm_gmtoff);
}

// Civil date of a day count since 1970 (proleptic Gregorian).
void CivilFromDays(QUAD days, int& year, int& month, int& day) {
    // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last and
    // cannot shift the months before it.
    days += 719468;
    // Division truncates toward zero, so a negative count is lowered first to land in the earlier
    // 400-year era of 146097 days.
    QUAD era = (days >= 0 ? days : days - 146096) / 146097;
    QUAD doe = days - era * 146097;
    QUAD yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    QUAD doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and five of them in a row span 153 days. For 1970-01-01 doy is
    // 306, so mp is 10, which gives day 1 and month 1.
    QUAD mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The inverse of CivilFromDays; 1978-01-01 gives 2922. The day is not checked against the month:
// one past its end simply runs on into the next month, which ParseDate uses to detect it.
QUAD DaysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    QUAD era = (year >= 0 ? year : year - 399) / 400;
    QUAD yoe = year - era * 400;
    QUAD doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    QUAD doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LONG Today() {
    DateStamp now;
    PlatformTime time = ClockNow();
    PlatformSecondsToStamp(time.seconds, time.micros, &now);
    return now.ds_Days;
}

// Into a LEN_DATSTRING buffer, cut to fit.
void CopyText(char* destination, const char* text) {
    size_t length = strnlen(text, LEN_DATSTRING - 1);
    memcpy(destination, text, length);
    destination[length] = '\0';
}

// Moves p past the digits it takes and stops at maxDigits, so a longer number leaves digits behind
// that fail the caller's next check. The limit also keeps the value small enough for an int.
bool ReadNumber(const char*& p, int& value, int maxDigits) {
    int digits = 0;
    value = 0;
    while (isdigit(static_cast<unsigned char>(*p)) && digits < maxDigits) {
        value = value * 10 + (*p++ - '0');
        ++digits;
    }
    return digits > 0;
}

// Two-digit years cover 1978 to 2077: 78 gives 1978, 99 gives 1999, and 77 gives 2077.
int FullYear(int year, bool twoDigits) {
    if (!twoDigits) return year;
    return year >= 78 ? 1900 + year : 2000 + year;
}

// The day count of a date text in the given format, or -1.
LONG ParseDate(const char* text, UBYTE format, UBYTE flags) {
    while (*text == ' ') ++text;
    LONG today = Today();
    if (strcasecmp(text, "Today") == 0) return today;
    if (strcasecmp(text, "Yesterday") == 0) return today - 1;
    if (strcasecmp(text, "Tomorrow") == 0) return today + 1;
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (strcasecmp(text, dayNames[weekday]) != 0) continue;
        // Day 0 was a Sunday, so the remainder indexes dayNames directly.
        LONG todayWeekday = today % 7;
        // Adding 7 keeps the remainder from going negative. On a Wednesday (3), "Friday" (5) gives
        // 5 days back, or with DTF_FUTURE 2 days ahead; today's own weekday means today either
        // way.
        LONG back = (todayWeekday - weekday + 7) % 7;
        if (flags & DTF_FUTURE) return today + (back == 0 ? 0 : 7 - back);
        return today - back;
    }
    int first = 0, second = 0, third = 0, month = 0, day = 0, year = 0;
    const char* p = text;
    const char* yearStart;
    auto separator = [&p]() {
        if (*p != '-' && *p != '/' && *p != '.') return false;
        ++p;
        return true;
    };
    switch (format == FORMAT_DEF ? FORMAT_DOS : format) {
        case FORMAT_DOS: {
            if (!ReadNumber(p, day, 2) || !separator()) return -1;
            for (int m = 0; m < 12 && !month; ++m) {
                if (strncasecmp(p, monthNames[m], 3) == 0) month = m + 1;
            }
            if (!month) return -1;
            // The match above proves that three characters are there, so this cannot step over the
            // terminator. A full month name such as "January" then fails at the separator.
            p += 3;
            if (!separator()) return -1;
            yearStart = p;
            if (!ReadNumber(p, year, 4)) return -1;
            year = FullYear(year, p - yearStart <= 2);
            break;
        }
        case FORMAT_INT:
            yearStart = p;
            if (!ReadNumber(p, first, 4) || !separator() || !ReadNumber(p, month, 2) || !separator() ||
                !ReadNumber(p, day, 2)) {
                return -1;
            }
            // Here yearStart marks the whole date: "99-12-31" has 8 characters and means 1999,
            // while "0099-12-31" has 10, stays year 99 and is refused below as too early.
            year = FullYear(first, p - yearStart <= 8 && first < 100);
            break;
        case FORMAT_USA:
        case FORMAT_CDN:
            if (!ReadNumber(p, first, 2) || !separator() || !ReadNumber(p, second, 2) || !separator()) return -1;
            yearStart = p;
            if (!ReadNumber(p, third, 4)) return -1;
            year = FullYear(third, p - yearStart <= 2);
            month = format == FORMAT_USA ? first : second;
            day = format == FORMAT_USA ? second : first;
            break;
        default:
            return -1;
    }
    while (*p == ' ') ++p;
    if (*p || month < 1 || month > 12 || day < 1 || day > 31) return -1;
    QUAD days = DaysFromCivil(year, month, day) - 2922;
    int checkYear, checkMonth, checkDay;
    // Converting back exposes a day the month lacks: 31-Feb-99 returns as 3 March. Comparing the
    // month is enough, as a day of at most 31 can spill only into the following month.
    CivilFromDays(days + 2922, checkYear, checkMonth, checkDay);
    if (checkMonth != month || days < 0) return -1;  // 31-Feb and dates before 1978
    return static_cast<LONG>(days);
}

}  // namespace

void PlatformSecondsToStamp(QUAD seconds, ULONG micros, DateStamp* stamp) {
    QUAD local = seconds + LocalOffset(seconds);
    // Times before the epoch are held at day 0, which also keeps the remainders below from going
    // negative.
    if (local < 0) local = 0;
    stamp->ds_Days = static_cast<LONG>(local / secondsPerDay);
    LONG inDay = static_cast<LONG>(local % secondsPerDay);
    stamp->ds_Minute = inDay / 60;
    // A tick is 20000 microseconds, so the last one in a minute is 59 * 50 + 49 = 2999.
    stamp->ds_Tick = (inDay % 60) * TICKS_PER_SECOND + static_cast<LONG>(micros / 20000);
}

QUAD StampToPlatformSeconds(const DateStamp* stamp) {
    QUAD local =
        static_cast<QUAD>(stamp->ds_Days) * secondsPerDay + stamp->ds_Minute * 60LL + stamp->ds_Tick / TICKS_PER_SECOND;
    // The offset depends on the UTC moment, which is what is being sought, so it is looked up
    // twice. If clocks go from UTC+1 to UTC+2 at 01:00 UTC, local 01:30 first finds +2 and guesses
    // 23:30 UTC; there the offset is +1, giving the correct 00:30.
    QUAD guess = local - LocalOffset(local);
    return local - LocalOffset(guess);
}

void HostTimeToStamp(const struct timespec& time, DateStamp* stamp) {
    PlatformSecondsToStamp(static_cast<QUAD>(time.tv_sec) - unixTo1978, static_cast<ULONG>(time.tv_nsec / 1000), stamp);
}

namespace {
// Fills access and modification time alike from the platform clock, so that file dates can be
// compared with what DateStamp returns.
void NowAsTimespec(struct timespec times[2]) {
    PlatformTime now = ClockNow();
    times[0].tv_sec = static_cast<time_t>(now.seconds + unixTo1978);
    times[0].tv_nsec = static_cast<long>(now.micros) * 1000;
    times[1] = times[0];
}
}  // namespace

void StampPath(const std::string& hostPath) {
    struct timespec times[2];
    NowAsTimespec(times);
    utimensat(AT_FDCWD, hostPath.c_str(), times, 0);
}

void StampDescriptor(int fd) {
    struct timespec times[2];
    NowAsTimespec(times);
    futimens(fd, times);
}

}  // namespace dos

namespace dos::calls {

struct DateStamp* DateStamp(DOSIFace*, struct DateStamp* date) {
    if (!date) return nullptr;
    PlatformTime now = ClockNow();
    PlatformSecondsToStamp(now.seconds, now.micros, date);
    return date;
}

LONG DateToStr(DOSIFace*, DateTime* dateTime) {
    if (!dateTime) return DOSFALSE;
    const struct DateStamp& stamp = dateTime->dat_Stamp;
    // Refusing out-of-range stamps before writing leaves the caller's buffers untouched and keeps
    // the weekday index below valid.
    if (stamp.ds_Days < 0 || stamp.ds_Minute < 0 || stamp.ds_Minute >= 24 * 60 || stamp.ds_Tick < 0 ||
        stamp.ds_Tick >= 60 * TICKS_PER_SECOND) {
        return DOSFALSE;
    }
    int year, month, day;
    CivilFromDays(stamp.ds_Days + 2922LL, year, month, day);
    const char* weekday = dayNames[stamp.ds_Days % 7];
    if (dateTime->dat_StrDay) snprintf(dateTime->dat_StrDay, LEN_DATSTRING, "%s", weekday);
    if (dateTime->dat_StrDate) {
        char out[32];
        const char* substitute = nullptr;
        if (dateTime->dat_Flags & DTF_SUBST) {
            LONG difference = stamp.ds_Days - Today();
            bool future = dateTime->dat_Flags & DTF_FUTURE;
            if (difference == 0) {
                substitute = "Today";
            } else if (difference == -1) {
                substitute = "Yesterday";
            } else if (difference == 1) {
                substitute = "Tomorrow";
            } else if (!future && difference < -1 && difference > -7) {
                // Only 2 to 6 days away get a weekday name, since 7 would repeat today's.
                // ParseDate with the same DTF_FUTURE setting reads the name back as the same day.
                substitute = weekday;
            } else if (future && difference > 1 && difference < 7) {
                substitute = weekday;
            }
        }
        int shortYear = year % 100;
        if (substitute) {
            snprintf(out, sizeof out, "%s", substitute);
        } else {
            switch (dateTime->dat_Format) {
                case FORMAT_INT:
                    snprintf(out, sizeof out, "%02d-%02d-%02d", shortYear, month, day);
                    break;
                case FORMAT_USA:
                    snprintf(out, sizeof out, "%02d-%02d-%02d", month, day, shortYear);
                    break;
                case FORMAT_CDN:
                    snprintf(out, sizeof out, "%02d-%02d-%02d", day, month, shortYear);
                    break;
                // Note: the locale's own format is the DOS format here.
                default:
                    snprintf(out, sizeof out, "%02d-%s-%02d", day, monthNames[month - 1], shortYear);
                    break;
            }
        }
        CopyText(dateTime->dat_StrDate, out);
    }
    if (dateTime->dat_StrTime) {
        char text[32];
        snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(stamp.ds_Minute / 60),
                 static_cast<int>(stamp.ds_Minute % 60), static_cast<int>(stamp.ds_Tick / TICKS_PER_SECOND));
        CopyText(dateTime->dat_StrTime, text);
    }
    return DOSTRUE;
}

LONG StrToDate(DOSIFace*, DateTime* dateTime) {
    if (!dateTime) return DOSFALSE;
    // Works on a copy, stored only once both texts have parsed, so a failure leaves dat_Stamp as
    // it was. A part whose string is null keeps its old value.
    struct DateStamp result = dateTime->dat_Stamp;
    if (dateTime->dat_StrDate) {
        LONG days = ParseDate(dateTime->dat_StrDate, dateTime->dat_Format, dateTime->dat_Flags);
        if (days < 0) return DOSFALSE;
        result.ds_Days = days;
    }
    if (dateTime->dat_StrTime) {
        const char* p = dateTime->dat_StrTime;
        while (*p == ' ') ++p;
        int hours = 0, minutes = 0, seconds = 0;
        if (!ReadNumber(p, hours, 2) || *p++ != ':' || !ReadNumber(p, minutes, 2)) return DOSFALSE;
        // Seconds may be left out and then count as 0, but a second colon must be followed by
        // digits: "12:30" passes, "12:30:" does not.
        if (*p == ':' && (++p, !ReadNumber(p, seconds, 2))) return DOSFALSE;
        while (*p == ' ') ++p;
        if (*p || hours > 23 || minutes > 59 || seconds > 59) return DOSFALSE;
        result.ds_Minute = hours * 60 + minutes;
        result.ds_Tick = seconds * TICKS_PER_SECOND;
    }
    dateTime->dat_Stamp = result;
    return DOSTRUE;
}

// Negative when date1 is later than date2, positive when it is earlier.
LONG CompareDates(DOSIFace*, const struct DateStamp* date1, const struct DateStamp* date2) {
    // The larger unit decides first, without normalising the stamps or checking for null pointers.
    if (date1->ds_Days != date2->ds_Days) return date1->ds_Days > date2->ds_Days ? -1 : 1;
    if (date1->ds_Minute != date2->ds_Minute) return date1->ds_Minute > date2->ds_Minute ? -1 : 1;
    if (date1->ds_Tick != date2->ds_Tick) return date1->ds_Tick > date2->ds_Tick ? -1 : 1;
    return 0;
}

void Delay(DOSIFace*, ULONG ticks) {
    // 50 ticks make 1000000 microseconds. The count is widened first because the product passes 32
    // bits from 214749 ticks, about 72 minutes.
    ClockDelay(static_cast<UQUAD>(ticks) * (1000000 / TICKS_PER_SECOND));
}

}  // namespace dos::calls
