#pragma once
// Lets the events already posted run, and then those they posted in turn (a drawing's change
// notifications reach the windows that follow it on the second round).
#include <QApplication>

inline void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}
