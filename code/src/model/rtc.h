// The 14-byte save time of Display and waterfall files.
#pragma once

#include <cstdint>

class socket;

struct time1 {
    int8_t sec = 0;
    int8_t AL_sec = 0;
    int8_t min = 0;
    int8_t AL_min = 0;
    int8_t hrs = 0;
    int8_t AL_hrs = 0;
    int8_t weekday = 0;  // Sunday = 1
    int8_t day = 0;
    int8_t month = 0;    // 1 to 12
    uint8_t year = 0;    // years since 1900, low 8 bits (unsigned: 2028 is 128)
    uint16_t cp_date = 0;
    uint16_t cp_time = 0;

    // Stores (dir != 0) or loads the 14 bytes in file order.
    short Serialize(socket& s, short dir);
};

constexpr unsigned long kTime1Size = 14;

// Fills t from the local clock.
void get_time_date(time1& t);
