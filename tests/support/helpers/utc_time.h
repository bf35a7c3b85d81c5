#pragma once
#include <ctime>

// `fields` brought into their ranges, with weekday and day of the year
// filled in, as a UTC time: no time zone gets in the way.
std::tm NormalisedUtc(std::tm fields);
