/*
 * Moves a save time to or from a stream field by field, which keeps the stored layout independent
 * of padding in the struct, and fills one from the local clock.
 */
#include "model/rtc.h"

#include "base/platform.h"
#include "streams/outp.h"

short time1::Serialize(socket& s, short dir) {
    short r = 0;
    r |= le::i8(s, dir, sec);
    r |= le::i8(s, dir, AL_sec);
    r |= le::i8(s, dir, min);
    r |= le::i8(s, dir, AL_min);
    r |= le::i8(s, dir, hrs);
    r |= le::i8(s, dir, AL_hrs);
    r |= le::i8(s, dir, weekday);
    r |= le::i8(s, dir, day);
    r |= le::i8(s, dir, month);
    r |= le::u8(s, dir, year);
    r |= le::u16(s, dir, cp_date);
    r |= le::u16(s, dir, cp_time);
    // Errors are gathered by OR, so a failure on any field gives 1.
    return r ? 1 : 0;
}

void get_time_date(time1& t) {
    std::tm now = platform::localNow();
    t.sec = t.AL_sec = static_cast<int8_t>(now.tm_sec);
    t.min = t.AL_min = static_cast<int8_t>(now.tm_min);
    t.hrs = t.AL_hrs = static_cast<int8_t>(now.tm_hour);
    t.weekday = static_cast<int8_t>(now.tm_wday + 1);
    t.day = static_cast<int8_t>(now.tm_mday);
    t.month = static_cast<int8_t>(now.tm_mon + 1);
    // For 2024, tm_year is 124 and is stored as such.
    t.year = static_cast<uint8_t>(now.tm_year & 0xFF);
    t.cp_date = 0;
    t.cp_time = 0;
}
