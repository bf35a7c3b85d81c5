#pragma once
#include <deque>
#include <optional>
#include <string>

// The user's answers as a test scripts them, for the user-interface services
// that play the user instead of asking (the recording services of the tests,
// and the test seams of both desktop fronts): one queue per kind of
// question, taken in order. When a queue runs out, the answer is the one of
// a user who goes no further, as NullUserInterface answers: Cancel or No to
// a question, cancel to a file dialog. A test that needs OK, Yes or a file
// says so.
struct ScriptedAnswers {
    std::deque<bool> answers;                     // OK/Cancel and Yes/No questions: true for OK or Yes
    std::deque<std::optional<std::string>> files; // file dialogs: the chosen path, nullopt to cancel

    bool NextAnswer() {
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> NextFile() {
        if (files.empty()) return std::nullopt;
        std::optional<std::string> file = std::move(files.front());
        files.pop_front();
        return file;
    }
};
