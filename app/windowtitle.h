#pragma once
// The main window's title: the caption the language in force gives the
// window, with the name of the data file being edited in front of it.

#include <QString>

namespace korvel {

/** What the main window's title is made of. */
struct WindowTitleParts
{
    /** The window caption the language switch or the last load wrote. */
    QString caption;
    /** The data file being edited (a path); empty while the data belongs to no file. */
    QString fileName;
};

/** "name.rk - caption" for a file, the caption alone while untitled. */
QString composeWindowTitle(const WindowTitleParts &parts);

} // namespace korvel
