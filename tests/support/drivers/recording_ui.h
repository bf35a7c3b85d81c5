#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/device/scripted_answers.h"
#include "core/device/user_interface.h"

// A user interface for tests: records everything shown (CP932 texts) and
// answers questions and file dialogs from the queues the test fills
// (`answers`, `files`: ScriptedAnswers, Cancel/No and cancel when empty).
class RecordingUi : public IUserInterface, public ScriptedAnswers {
public:
    struct Event {
        enum Kind { Message, OkCancel, YesNo, Status, StatusBox, FileDialog, WindowOpen, WindowClose, Pump } kind;
        std::string text;
    };

    std::vector<Event> events;
    std::vector<FileDialogSpec> fileDialogs; // every file dialog asked for
    int openWindows = 0;

    void Message(const std::string& text) override { events.push_back({Event::Message, text}); }
    bool AskOkCancel(const std::string& text) override {
        events.push_back({Event::OkCancel, text});
        return NextAnswer();
    }
    bool AskYesNo(const std::string& text) override {
        events.push_back({Event::YesNo, text});
        return NextAnswer();
    }
    void ShowStatus(const std::string& text, bool showBox) override {
        events.push_back({showBox ? Event::StatusBox : Event::Status, text});
    }
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override {
        fileDialogs.push_back(spec);
        events.push_back({Event::FileDialog, spec.proposedName});
        return NextFile();
    }
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2) override {
        events.push_back({Event::WindowOpen, line2.empty() ? line1 : line1 + "\n" + line2});
        return std::make_unique<Window>(*this);
    }
    // Recorded as a window that is made but not shown; while it lives,
    // CloseAnswer() gives what a close request would show.
    std::unique_ptr<MessageWindow> MessageWindowOnClose(const std::string& line1,
                                                        const std::string& whyItStays) override {
        return std::make_unique<OnCloseWindow>(*this, line1 + "\n" + whyItStays);
    }
    // What a close request would show now: the first line and why of the
    // innermost window made to show on a close (CP932, "\n" between), or ""
    // when no such window lives.
    std::string CloseAnswer() const { return onCloseWindows.empty() ? std::string() : onCloseWindows.back(); }
    std::vector<std::string> onCloseWindows;

    // What a user saw in boxes: messages and status texts shown with the box, in order.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == Event::Message || e.kind == Event::StatusBox) out.push_back(e.text);
        return out;
    }
    // Progress texts (ShowStatus without a box), in order.
    std::vector<std::string> ProgressTexts() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == Event::Status) out.push_back(e.text);
        return out;
    }
    // Questions asked, in order.
    std::vector<std::string> Questions() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == Event::OkCancel || e.kind == Event::YesNo) out.push_back(e.text);
        return out;
    }

    // The progress lines of the message windows, in order, and whether one
    // offered the stop to its close box and Escape.
    std::vector<std::string> windowProgress;
    bool stopOffered = false;

    int pumps = 0;
    // Runs at every PumpMessages (a progress window's stop button is clicked from there).
    std::function<void()> onPump;
    // The user's stop request (ovractl's Ctrl-C); none when unset.
    std::function<bool()> stopRequested;
    bool StopRequested() override { return stopRequested && stopRequested(); }

private:
    struct Window : MessageWindow {
        explicit Window(RecordingUi& owner) : ui(owner) { ++ui.openWindows; }
        ~Window() override {
            --ui.openWindows;
            ui.events.push_back({Event::WindowClose, {}});
        }
        void SetProgress(const std::string& text) override { ui.windowProgress.push_back(text); }
        void OfferStop() override { ui.stopOffered = true; }
        RecordingUi& ui;
    };
    struct OnCloseWindow : MessageWindow {
        OnCloseWindow(RecordingUi& owner, std::string answer) : ui(owner) { ui.onCloseWindows.push_back(answer); }
        ~OnCloseWindow() override { ui.onCloseWindows.pop_back(); }
        RecordingUi& ui;
    };
};
