#pragma once
#include <functional>

#include <QApplication>

// The QApplication of test_qt: built once by a global test environment
// (app_gui_env.cpp), offscreen, with the program's font and pictures.
// Safe to call from any test; builds it if the environment has not yet.
void EnsureGuiApp();

// Runs `step` from the event loop once the modal run that follows has
// started (DoModal, a box, a file dialog), after `delayMs`.
void WhenModal(std::function<void()> step, int delayMs = 0);

// Sends a key press without modifiers straight to `to`, as the window
// system would hand it over.
void SendKey(QWidget* to, int key);

// The topmost modal window if it is a T, else null.
template <class T>
T* ActiveModal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}
