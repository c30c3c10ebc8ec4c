#include "app/windowtitle.h"

#include <QFileInfo>

namespace korvel {

QString composeWindowTitle(const WindowTitleParts &parts)
{
    if (parts.fileName.isEmpty())
        return parts.caption;
    // The name alone: the folder is in the recent files list and would push
    // the caption out of a narrow title bar.
    return QFileInfo(parts.fileName).fileName() + QStringLiteral(" - ") + parts.caption;
}

} // namespace korvel
