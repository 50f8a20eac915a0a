#pragma once

#include <QVector>
#include <QWidget>

class QLabel;
class QPixmap;

// A row of lamps showing a value: lamp i is lit when bit i is 1. The ten
// register panels derive from it and differ only in their forms.
//
// GUI thread only.
class LampPanel : public QWidget
{
    Q_OBJECT

public:
    ~LampPanel() override;

    // Bits at and above the number of lamps are ignored.
    void setValue(quint64 value);

    // The lamps in bit order, entry i showing bit i.
    const QVector<QLabel *> &lampList() const { return lamps; }

    // The two pictures shared by every lamp of the process; null until the
    // first panel is built.
    static const QPixmap *onPicture() { return lampOnPixmap; }
    static const QPixmap *offPicture() { return lampOffPixmap; }

protected:
    explicit LampPanel(QWidget *parent);

    // Appends the form's labels lamp0 .. lamp<count-1>, in that order.
    void appendNumberedLamps(int count);

    // Not owned: the labels are children of the panel, made by its form.
    QVector<QLabel *> lamps;

private:
    // Loaded by the first panel and kept for the whole run, so that setting a
    // lamp only hands its label a shared reference, never pixels.
    static QPixmap *lampOffPixmap;
    static QPixmap *lampOnPixmap;
};
