#pragma once
// A Qt window together with the logic it shows, for tests that open a window
// by itself (no flow holds its logic): TestWindow<CDialogDebug, DebugLogic>
// console(theApp.m_context).
#include <utility>

template <class Logic>
struct LogicHolder {
    Logic logic;
};

template <class Window, class Logic>
class TestWindow : private LogicHolder<Logic>, public Window {
public:
    template <class... Args>
    explicit TestWindow(Args&&... args)
        : LogicHolder<Logic>{Logic(std::forward<Args>(args)...)}, Window(nullptr, LogicHolder<Logic>::logic) {}
    Logic& TheLogic() { return LogicHolder<Logic>::logic; }
};
