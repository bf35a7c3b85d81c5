#pragma once
#include <functional>
#include <vector>

#include <QPixmap>

class CDialog;
class QMenu;
class QWidget;

namespace screens {

// One window to render: a file name part and a function that builds the
// window, opens it (OnInitDialog run) and returns it; the caller grabs and
// deletes it.
struct Screen {
    const char* name;
    std::function<QWidget*()> build;
};

const std::vector<Screen>& All();

// Helpers for the table: a dialog opened modeless as its modal run would
// show it; a menu popped up; the image of a window.
QWidget* Opened(CDialog* dialog);
QWidget* Popped(QMenu* menu);
QPixmap Grab(QWidget* window);

} // namespace screens
