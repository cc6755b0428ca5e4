#pragma once
// The identity of a project: the date its folder was made and its serial number of that day.
// A track refers to the vehicles it uses by these four numbers.

#include <cstdint>

struct ProjectIdentity {
    std::int32_t year = 0;
    std::int32_t month = 0;  // 1..12
    std::int32_t day = 0;    // 1..31
    std::int32_t number = 0; // serial number of that day, from 1

    friend bool operator==(const ProjectIdentity&, const ProjectIdentity&) = default;
};
