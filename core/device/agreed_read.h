#pragma once
#include <vector>

// Reading what the device holds over a line without checksums. A byte that
// is dropped or doubled on the way inside a value still leaves a well-formed
// answer, so one answer is not taken on trust where a wrong one would be
// written back to the device or would call a good write bad: the same
// question is asked again until two answers agree.
//
// At most kMaxAgreedReads questions. With `expected` (what was just written),
// one answer equal to it is enough: a damaged answer that happens to equal
// it is not to be feared.
enum class AgreedRead {
    Agreed,       // two answers were the same (or one equal to `expected`); `value` holds it
    Failed,       // no proper answer at all
    Inconsistent, // answers came, but no two of them were the same
};

constexpr int kMaxAgreedReads = 3;

// `read(Value&)` asks once and gives false when no proper answer came.
template <class Value, class Read>
AgreedRead ReadUntilAgreed(Read read, Value& value, const Value* expected = nullptr) {
    std::vector<Value> answers;
    int failures = 0;
    for (int n = 0; n < kMaxAgreedReads; ++n) {
        // Without `expected` two answers are needed; when the questions left
        // cannot give them, asking on is no use.
        if (!expected && failures > kMaxAgreedReads - 2) break;
        Value answer{};
        if (!read(answer)) {
            ++failures;
            continue;
        }
        bool agreed = expected && answer == *expected;
        for (const Value& earlier : answers) agreed = agreed || earlier == answer;
        if (agreed) {
            value = answer;
            return AgreedRead::Agreed;
        }
        answers.push_back(answer);
    }
    return answers.empty() ? AgreedRead::Failed : AgreedRead::Inconsistent;
}
