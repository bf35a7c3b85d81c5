#include "tests/support/helpers/utc_time.h"

// Windows has no timegm; its own call normalises the fields the same way.
std::tm NormalisedUtc(std::tm fields) {
    _mkgmtime(&fields);
    return fields;
}
