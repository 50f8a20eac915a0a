#include "lamppanel.h"

#include <QLabel>
#include <QPixmap>

QPixmap *LampPanel::lampOffPixmap = nullptr;
QPixmap *LampPanel::lampOnPixmap = nullptr;

LampPanel::LampPanel(QWidget *parent)
    : QWidget(parent)
{
    if (!lampOffPixmap)
        lampOffPixmap = new QPixmap(QStringLiteral(":/images/lamp_off.png"));
    if (!lampOnPixmap)
        lampOnPixmap = new QPixmap(QStringLiteral(":/images/lamp_on.png"));
}

LampPanel::~LampPanel() = default;

void LampPanel::setValue(quint64 value)
{
    for (int i = 0; i < lamps.size(); ++i) {
        const QPixmap &picture = (value >> i) & 1 ? *lampOnPixmap : *lampOffPixmap;
        // A label repaints on every setPixmap, even with the picture it has;
        // at 100 refreshes a second most lamps keep theirs, and repainting
        // all of them would cost the GUI thread a third of its time.
        if (lamps[i]->pixmap().cacheKey() != picture.cacheKey())
            lamps[i]->setPixmap(picture);
    }
}

void LampPanel::appendNumberedLamps(int count)
{
    lamps.reserve(lamps.size() + count);
    for (int k = 0; k < count; ++k) {
        auto *lamp
            = findChild<QLabel *>(QStringLiteral("lamp%1").arg(k), Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(lamp, "LampPanel", "the form lacks a numbered lamp");
        lamps.append(lamp);
    }
}
