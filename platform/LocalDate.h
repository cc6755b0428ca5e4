#pragma once
// Today's date on the user's clock.

struct LocalDate {
    int year = 0;  // four digits
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

LocalDate todayLocalDate();
