#include "app/ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvel::ui {

namespace {

struct QtTranslation
{
    QTranslator *translator = nullptr;
    bool loadTried = false;
    bool installed = false;
};

QtTranslation &current()
{
    static QtTranslation translation;
    return translation;
}

/** The loaded translator, or nullptr when Qt's translation is not on this system. */
QTranslator *loadedTranslator()
{
    QtTranslation &t = current();
    if (!t.loadTried) {
        t.loadTried = true;
        // Owned by the application so that it outlives every window.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(qtTranslationFile()))
            t.translator = translator;
        else
            delete translator;
    }
    return t.translator;
}

} // namespace

QString qtTranslationFile()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
}

bool applyQtTranslation(Language language)
{
    QtTranslation &t = current();
    if (language == Language::English) {
        if (t.installed)
            QCoreApplication::removeTranslator(t.translator);
        t.installed = false;
    } else if (!t.installed) {
        // Without the file Qt's dialogs stay in English; the program's own texts are unaffected.
        if (QTranslator *translator = loadedTranslator())
            t.installed = QCoreApplication::installTranslator(translator);
    }
    return t.installed;
}

bool qtTranslationInstalled()
{
    return current().installed;
}

} // namespace korvel::ui
