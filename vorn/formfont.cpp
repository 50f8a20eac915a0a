#include "formfont.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QString>

// Outside any namespace: Q_INIT_RESOURCE names a global function. The faces
// live in a static library, so their registration must be pulled in by name.
static void initFormFontResource()
{
    Q_INIT_RESOURCE(formfont);
}

bool installFormFont()
{
    initFormFontResource();
    bool registered = true;
    QString family;
    for (const char *face : { ":/fonts/PTSans-Regular.ttf", ":/fonts/PTSans-Bold.ttf" }) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(face));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            qWarning() << "Cannot register the form font" << face;
            registered = false;
            continue;
        }
        family = families.first();
    }
    if (!family.isEmpty())
        QFont::insertSubstitution(QStringLiteral("Sans Serif"), family);
    return registered;
}
