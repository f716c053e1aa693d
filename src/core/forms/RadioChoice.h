#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A group of radio buttons of which one or none is chosen (index -1).
class RadioChoice : public QGroupBox {
    Q_OBJECT
public:
    RadioChoice(const QString& title, const QStringList& items, QWidget* parent = nullptr);
    int index() const;
    void setIndex(int index);
    QRadioButton* button(int index) const;

signals:
    // Only on a click of the user.
    void clicked(int index);

private:
    QButtonGroup* group_;
};
