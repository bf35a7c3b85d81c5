/*
 * Sets or unsets one environment variable for a scope, and on destruction puts back the earlier
 * value, or unsets it if there was none.
 */
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/support/helpers/files.h"

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Keeps the caller's pointer, not a copy, so the name must outlive this object.
    const char* m_name;
    std::optional<std::string> m_old;
};
