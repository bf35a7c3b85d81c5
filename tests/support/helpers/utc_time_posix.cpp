/*
 * Normalises tm fields through timegm, which reads them as UTC.
 */
#include "tests/support/helpers/utc_time.h"

std::tm NormalisedUtc(std::tm fields) {
    timegm(&fields);
    return fields;
}
