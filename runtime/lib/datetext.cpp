// Date and time text reading, time text, the local clock and date-format scopes.
#include "runtime/lib/datetext.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Converts dates and times between text and numbers, reads the local clock and holds the English
// names. A date text is read in two stages: fieldOrder works out the sequence of day, month and
// year from the format, then julianFromText assigns the digit runs in that sequence. The date
// format, century flag and epoch live in the run-time's shared settings, so a DateFormatScope
// changes what julianFromText and britishDateFormat see until it ends.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Field order of a date format: order[0] is the letter of the first field, and so on.
void fieldOrder(std::string_view format, char order[3]) {
    int n = 0;
    bool seen[3] = {false, false, false};
    for (char c0 : format) {
        char c = lower(c0);
        int k = c == 'd' ? 0 : c == 'm' ? 1 : c == 'y' ? 2 : -1;
        // Repeated letters count once and separators are skipped, so "dd.mm.yyyy" gives d, m, y.
        if (k < 0 || seen[k]) continue;
        seen[k] = true;
        order[n++] = c;
        if (n == 3) return;
    }
    // A format without all three fields reads the rest in the classic month-day-year order.
    for (char c : {'m', 'd', 'y'}) {
        int k = c == 'd' ? 0 : c == 'm' ? 1 : 2;
        // A format of "yyyy" alone ends up as y, m, d.
        if (!seen[k] && n < 3) order[n++] = c;
    }
}

}  // namespace

int64_t julianFromText(std::string_view text, std::string_view format) {
    const Settings& set = runtime().settings;
    char order[3];
    fieldOrder(format.empty() ? std::string_view(set.dateFormat) : format, order);
    int64_t values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int field = 0;
    bool inDigits = false;
    for (char c : text) {
        if (digit(c)) {
            // A fourth run of digits ends the reading, which keeps field within the arrays and
            // ignores a time that follows the date.
            if (field > 2) break;
            // At most nine digits enter the value, so the later cast to int cannot overflow;
            // further digits are counted but dropped.
            if (digits[field] < 9) values[field] = values[field] * 10 + (c - '0');
            ++digits[field];
            inDigits = true;
        } else if (inDigits) {
            // The field advances only when a run of digits ends, so leading or doubled separators
            // do not create empty fields.
            ++field;
            inDigits = false;
        }
    }
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        if (digits[i] == 0) return 0;
        int v = static_cast<int>(values[i]);
        if (order[i] == 'd') d = v;
        else if (order[i] == 'm') m = v;
        else y = v;
    }
    if (y < 100) {
        // With epoch 1950 the century is 1900: year 50 stays 1950, while 49 becomes 1949, lies
        // before the epoch and moves to 2049. The test is on the value, so "0049" is placed the
        // same way.
        int century = set.epoch / 100 * 100;
        y += century;
        if (y < set.epoch) y += 100;
    }
    return julianFromYMD(y, m, d);
}

// The parts are cut, not rounded: 45296789 gives "12:34:56", or "12:34:56.789" with milliseconds.
// Hours are not wrapped at 24, so the day must already be split off.
std::string timeText(int64_t ms, bool withMillis) {
    char buf[32];
    if (withMillis)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", static_cast<int>(ms / 3600000),
                      static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                      static_cast<int>(ms % 1000));
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(ms / 3600000),
                      static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60));
    return buf;
}

int64_t timeFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int64_t parts[3] = {0, 0, 0};
    int part = 0;
    int64_t millis = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (digit(c)) {
            parts[part] = parts[part] * 10 + (c - '0');
            // Checked after each digit, so a long run of digits is refused before it can overflow;
            // leading zeros are harmless.
            if (parts[part] > 99) return -1;
            any = true;
        } else if (c == ':' && part < 2) {
            ++part;
        } else if (c == '.' && part == 2) {
            int64_t scale = 100;
            // The scale falls from 100 to 10, 1 and then 0, so ".5" adds 500 and digits after the
            // third add nothing.
            for (++i; i < text.size() && digit(text[i]); ++i, scale /= 10) millis += (text[i] - '0') * scale;
            break;
        } else {
            break;
        }
    }
    // After the time only blanks may follow; "12:30x" is refused.
    for (; i < text.size(); ++i)
        if (text[i] != ' ') return -1;
    // Without a single digit, as in ":" or a blank text, the result is -1 and not midnight.
    if (!any || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
    return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000 + millis;
}

void splitDateTime(int64_t ms, int64_t& julian, int64_t& msOfDay) {
    julian = ms / kMsPerDay;
    msOfDay = ms % kMsPerDay;
    // C++ division rounds toward zero, so a negative value needs this step to land in the day
    // before: -1 becomes day -1 with 86399999 ms.
    if (msOfDay < 0) {
        msOfDay += kMsPerDay;
        --julian;
    }
}

LocalNow localNow() {
    using namespace std::chrono;
    // The day and the time both come from this one reading, so they cannot fall on different sides
    // of midnight.
    system_clock::time_point now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
#ifdef _WIN32
    // The Windows function takes its arguments in the opposite order to localtime_r.
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    LocalNow out;
    out.julian = julianFromYMD(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    out.msOfDay = ((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms;
    return out;
}

DateFormatScope::DateFormatScope(std::string_view format, bool century)
    : format_(runtime().settings.dateFormat), century_(runtime().settings.century) {
    // The member initialisers have already saved the old settings by now, so nested scopes unwind
    // correctly when they end in reverse order.
    runtime().settings.dateFormat = std::string(format);
    runtime().settings.century = century;
}

// Runs on exceptions too, and overwrites any change made to these two settings inside the scope.
DateFormatScope::~DateFormatScope() {
    runtime().settings.dateFormat = format_;
    runtime().settings.century = century_;
}

const char* monthName(int month) {
    static const char* const names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* dayName(int dow) {
    static const char* const names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return dow >= 1 && dow <= 7 ? names[dow - 1] : "";
}

std::string britishDateFormat() { return runtime().settings.century ? "dd/mm/yyyy" : "dd/mm/yy"; }

}  // namespace rt::lib
